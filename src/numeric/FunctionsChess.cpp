// Chess ratings: Elo differences for scores and back, rating changes and performances.

#include <cmath>
#include <limits>
#include <string>

#include "numeric/OutputFormat.h"
#include "numeric/Functions.h"
#include "numeric/VectorMath.h"

using namespace VectorMath;
using TArgs = std::span<const TVector>;

namespace {
// Rating differences for the scores 1.00, 0.99, ... 0.50.
constexpr int EloDifference[51] = {765, 677, 589, 538, 501, 470, 444, 422, 401, 383, 368, 351, 336,
                                   322, 309, 296, 284, 273, 262, 251, 240, 230, 220, 211, 202, 193,
                                   184, 175, 166, 158, 149, 141, 133, 125, 117, 110, 102, 95,  87,
                                   80,  72,  65,  57,  50,  43,  36,  29,  21,  14,  7,   0};

constexpr const char* EloChangeHint =
    "([Coef.]; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd opponent result...) "
    "Return elo difference.";
constexpr const char* EloPerformanceHint =
    "([Coef.]; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd opponent result...) "
    "Return Elo performance.";

long double Round(long double X) { return RoundHalfEven(X); }

// The rating difference that a score s of 0..1 stands for.
long double ScoreToDifference(long double s) {
  if (std::isnan(s)) return std::numeric_limits<long double>::quiet_NaN();
  if (s >= 1) return EloDifference[0];
  if (s >= 0.5L) return EloDifference[100 - static_cast<int>(Round(100 * s))];
  if (s > 0) return -EloDifference[static_cast<int>(Round(100 * s))];
  return -EloDifference[0];
}

// The score of 0, 0.01, ... 1 whose difference lies nearest to d; the lowest on a tie.
long double DifferenceToScore(long double d) {
  long double Best = 0, BestDistance = std::numeric_limits<long double>::infinity();
  for (int k = 0; k <= 100; ++k) {
    const long double Score = k / 100.0L;
    const long double Distance = std::fabs(ScoreToDifference(Score) - d);
    if (Distance < BestDistance) {
      Best = Score;
      BestDistance = Distance;
    }
  }
  return Best;
}

// EloC, EloDif and EloPerfo: ([K;] R; opponent; result; opponent; result ...). An odd count gives
// the performance, an even one (with the coefficient K) the rating change.
void RatingChangeOrPerformance(TArgs A, TVector& R) {
  if (A.size() < 3) return;
  const bool Change = A.size() % 2 == 0;
  const long double K = Change ? First(A[0]) : 0;
  const long double Rating = First(A[Change ? 1 : 0]);
  long double Sum = 0, Total = 0;
  int Counted = 0;
  for (size_t i = Change ? 2 : 1; i + 1 < A.size(); i += 2) {
    long double Opponent = First(A[i]);
    if (!(Opponent > 0)) continue;
    if (Change && Opponent < Rating - 300) Opponent = Rating - 300;
    Sum += Opponent;
    Total += First(A[i + 1]);
    ++Counted;
  }
  if (Counted == 0) return;
  const long double Average = Round(Sum / Counted);
  if (!Change) {
    R = One(Average + ScoreToDifference(Total / Counted));
    return;
  }
  const long double Expected = DifferenceToScore(Rating - Average);
  R = One((Total - Round(Expected * Counted * 100) / 100) * Round(K));
}
// Elo: no argument, nothing; one, the difference of that score; k + 1, the first k ratings and the
// difference of the last score, averaged over k.
void Elo(TArgs A, TVector& R) {
  if (A.empty()) return;
  if (A.size() == 1) {
    R = One(ScoreToDifference(First(A[0])));
    return;
  }
  long double Sum = 0;
  for (size_t i = 0; i + 1 < A.size(); ++i) Sum += First(A[i]);
  R = One((Sum + ScoreToDifference(First(A.back()))) / static_cast<long double>(A.size() - 1));
}

void ArcElo(TArgs A, TVector& R) {
  long double Sum = 0;
  for (const TVector& V : A) Sum += First(V);
  R = One(DifferenceToScore(Sum));
}
}  // namespace

void RegisterChessFunctions() {
  RegisterGroup("Chess",
                {{"Elo", Elo, -1, "Elo_rating_system", "Probably Elo difference for result <0..1>."},
                 {"ArcElo", ArcElo, -1, "Elo_rating_system", "Probably result <0..1> for Elo difference."},
                 {"EloC", RatingChangeOrPerformance, -1, "Elo_rating_system", EloChangeHint},
                 {"EloDif", RatingChangeOrPerformance, -1, "Elo_rating_system", EloChangeHint},
                 {"EloPerfo", RatingChangeOrPerformance, -1, "Elo_rating_system", EloPerformanceHint}});
}
