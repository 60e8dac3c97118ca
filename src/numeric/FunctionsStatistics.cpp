// Statistics over the arguments of number entry, all taking any number of arguments.

#include <math.h>

#include <cmath>
#include <random>
#include <string>

#include "numeric/Functions.h"
#include "numeric/VectorMath.h"

using namespace VectorMath;
using TArgs = std::span<const TVector>;

namespace {
TVector SumOf(TArgs A) {
  TVector Total;
  // The arguments are added with Plus, starting from an empty value.
  for (const TVector& V : A) Total = Plus(Total, V);
  return Total;
}

TVector AverageOf(TArgs A) {
  TVector Average = SumOf(A);
  // The divisor is the number of arguments: Avg(2;4;9) is 15 / 3 = 5.
  for (long double& X : Average) X /= static_cast<long double>(A.size());
  return Average;
}

// Sum of the squared deviations from the average, element by element, divided by n.
TVector Variance(TArgs A) {
  // With fewer than two arguments the result is empty, so ex, Variance0 and Skew give nothing.
  if (A.size() < 2) return {};
  const TVector Average = AverageOf(A);
  TVector Total;
  for (const TVector& V : A) {
    TVector Deviation = Plus(V, Negate(Average));
    for (long double& X : Deviation) X *= X;
    Total = Plus(Total, Deviation);
  }
  // The sum is divided by n, not n - 1: for 2, 4 and 9 the squared deviations 9, 1 and 16 give 26
  // / 3, about 8.67.
  for (long double& X : Total) X /= static_cast<long double>(A.size());
  return Total;
}

TVector SquareRoots(TVector V) {
  for (long double& X : V) X = sqrtl(X);
  return V;
}

template <bool Largest>
void Extreme(TArgs A, TVector& R) {
  if (A.empty()) return;
  size_t Best = 0;
  for (size_t i = 1; i < A.size(); ++i) {
    // Arguments are ranked by the sum of their elements and the whole winning argument is
    // returned; on a tie the earliest one stays.
    const long double S = VectorMath::Sum(A[i]), BestSum = VectorMath::Sum(A[Best]);
    if (Largest ? S > BestSum : S < BestSum) Best = i;
  }
  R = A[Best];
}

std::mt19937_64& RandomSource() {
  // Seeded once from random_device and shared by every call of Random.
  static std::mt19937_64 Source{std::random_device{}()};
  return Source;
}
// Counts arguments, not elements.
void Count(TArgs A, TVector& R) { R = One(static_cast<long double>(A.size())); }
void Sum(TArgs A, TVector& R) { R = SumOf(A); }
void Avg(TArgs A, TVector& R) { R = AverageOf(A); }

void GeometricMean(TArgs A, TVector& R) {
  if (A.empty()) return;
  TVector Product = A[0];
  for (size_t i = 1; i < A.size(); ++i) Product = Mul(Product, A[i]);
  // The n-th root of the first element of the elementwise product: AvgG(2;8) is sqrt(16) = 4.
  R = One(powl(First(Product), 1.0L / static_cast<long double>(A.size())));
}

void HarmonicMean(TArgs A, TVector& R) {
  long double Reciprocals = 0;
  // Each argument counts by the sum of its elements: AvgH(2;6) is 2 / (1/2 + 1/6) = 3.
  for (const TVector& V : A) Reciprocals += DivideOrSign(1, VectorMath::Sum(V));
  R = One(DivideOrSign(static_cast<long double>(A.size()), Reciprocals));
}

void MeanAbsoluteDeviation(TArgs A, TVector& R) {
  if (A.size() < 2) return;
  const TVector Average = AverageOf(A);
  long double Total = 0;
  // Deviations use only the first element of each argument and of the average.
  for (const TVector& V : A) Total += fabsl(First(Plus(V, Negate(Average))));
  R = One(Total / static_cast<long double>(A.size()));
}

void Variance0(TArgs A, TVector& R) { R = Variance(A); }
void StandardDeviation(TArgs A, TVector& R) { R = SquareRoots(Variance(A)); }

void VarianceCoefficient(TArgs A, TVector& R) {
  // The square root of variance over average, taken element by element.
  if (A.size() >= 2) R = SquareRoots(Div(Variance(A), AverageOf(A)));
}

void Skew(TArgs A, TVector& R) {
  const TVector Deviation = SquareRoots(Variance(A));
  if (Deviation.empty()) return;
  long double Squares = 0, Cubes = 0;
  for (const TVector& V : A) {
    const long double X = First(V);
    Squares += X * X;
    Cubes += X * X * X;
  }
  const auto n = static_cast<long double>(A.size());
  // The mean of the cubes, less the square of the mean of the squares, divided by the cube of the
  // standard deviation; all of these come from first elements.
  R = One((Cubes / n - (Squares / n) * (Squares / n)) / powl(First(Deviation), 3.0L));
}

// Without arguments a fraction in [0, 1); with one, a whole number below its first element.
void Random(TArgs A, TVector& R) {
  if (A.empty()) {
    // Whole numbers 0 to 2147483646 divided by 2147483647, so the fraction stays below 1.
    std::uniform_int_distribution<int64_t> Below(0, 2147483646);
    R = One(static_cast<long double>(Below(RandomSource())) / 2147483647.0L);
    return;
  }
  const int64_t Limit = ToInt64(First(A[0]));
  // Random(0) and negative limits give 0 instead of an empty range.
  if (Limit <= 0) {
    R = One(0);
    return;
  }
  // For example, Random(6) gives one of 0 to 5.
  std::uniform_int_distribution<int64_t> Below(0, Limit - 1);
  R = One(static_cast<long double>(Below(RandomSource())));
}
}  // namespace

void RegisterStatisticalFunctions() {
  RegisterGroup("Statistics", {{"Count", Count, -1, "Counting"},
                               {"Sum", Sum, -1, "Summation"},
                               {"Avg", Avg, -1, "Arithmetic_mean"},
                               {"AvgG", GeometricMean, -1, "Geometric_mean"},
                               {"AvgH", HarmonicMean, -1, "Harmonic_mean"},
                               {"Min", Extreme<false>, -1, "Maxima_and_minima"},
                               {"Max", Extreme<true>, -1, "Maxima_and_minima"},
                               {"dx", MeanAbsoluteDeviation, -1, "Average_absolute_deviation"},
                               {"Variance0", Variance0, -1, "Variance"},
                               {"ex", StandardDeviation, -1, "Standard_deviation"},
                               {"VarianceCoef", VarianceCoefficient, -1, ""},
                               {"Skew", Skew, -1, "Skewness"},
                               {"Random", Random, -1, "Random_number_generation"}});
}
