// Statistics over the arguments of number entry, all taking any number of arguments.

#include <cmath>
#include <random>
#include <string>

#include "numeric/VectorMath.h"

using namespace VectorMath;
using TArgs = std::span<const TVector>;

namespace {
std::string Wiki(const std::string& Article) { return "https://en.wikipedia.org/wiki/" + Article; }

TVector SumOf(TArgs A) {
  TVector Total;
  for (const TVector& V : A) Total = Plus(Total, V);
  return Total;
}

TVector AverageOf(TArgs A) {
  TVector Average = SumOf(A);
  for (long double& X : Average) X /= static_cast<long double>(A.size());
  return Average;
}

// Sum of the squared deviations from the average, element by element, divided by n.
TVector Variance(TArgs A) {
  if (A.size() < 2) return {};
  const TVector Average = AverageOf(A);
  TVector Total;
  for (const TVector& V : A) {
    TVector Deviation = Plus(V, Negate(Average));
    for (long double& X : Deviation) X *= X;
    Total = Plus(Total, Deviation);
  }
  for (long double& X : Total) X /= static_cast<long double>(A.size());
  return Total;
}

TVector SquareRoots(TVector V) {
  for (long double& X : V) X = std::sqrt(X);
  return V;
}

template <bool Largest>
void Extreme(TArgs A, TVector& R) {
  if (A.empty()) return;
  size_t Best = 0;
  for (size_t i = 1; i < A.size(); ++i) {
    const long double S = Sum(A[i]), BestSum = Sum(A[Best]);
    if (Largest ? S > BestSum : S < BestSum) Best = i;
  }
  R = A[Best];
}

std::mt19937_64& RandomSource() {
  static std::mt19937_64 Source{std::random_device{}()};
  return Source;
}
}  // namespace

void RegisterStatisticalFunctions() {
  const std::string G = "Statistics";
  RegisterFunction(G, "Count", [](TArgs A, TVector& R) { R = One(static_cast<long double>(A.size())); }, Wiki("Counting"), -1);
  RegisterFunction(G, "Sum", [](TArgs A, TVector& R) { R = SumOf(A); }, Wiki("Summation"), -1);
  RegisterFunction(G, "Avg", [](TArgs A, TVector& R) { R = AverageOf(A); }, Wiki("Arithmetic_mean"), -1);
  RegisterFunction(
      G, "AvgG",
      [](TArgs A, TVector& R) {
        if (A.empty()) return;
        TVector Product = A[0];
        for (size_t i = 1; i < A.size(); ++i) Product = Mul(Product, A[i]);
        R = One(std::pow(First(Product), 1.0L / static_cast<long double>(A.size())));
      },
      Wiki("Geometric_mean"), -1);
  RegisterFunction(
      G, "AvgH",
      [](TArgs A, TVector& R) {
        long double Reciprocals = 0;
        for (const TVector& V : A) Reciprocals += DivideOrSign(1, Sum(V));
        R = One(DivideOrSign(static_cast<long double>(A.size()), Reciprocals));
      },
      Wiki("Harmonic_mean"), -1);
  RegisterFunction(G, "Min", Extreme<false>, Wiki("Maxima_and_minima"), -1);
  RegisterFunction(G, "Max", Extreme<true>, Wiki("Maxima_and_minima"), -1);
  RegisterFunction(
      G, "dx",
      [](TArgs A, TVector& R) {
        if (A.size() < 2) return;
        const TVector Average = AverageOf(A);
        long double Total = 0;
        for (const TVector& V : A) Total += std::fabs(First(Plus(V, Negate(Average))));
        R = One(Total / static_cast<long double>(A.size()));
      },
      Wiki("Average_absolute_deviation"), -1);
  RegisterFunction(G, "Variance0", [](TArgs A, TVector& R) { R = Variance(A); }, Wiki("Variance"), -1);
  RegisterFunction(G, "ex", [](TArgs A, TVector& R) { R = SquareRoots(Variance(A)); }, Wiki("Standard_deviation"), -1);
  RegisterFunction(
      G, "VarianceCoef",
      [](TArgs A, TVector& R) {
        if (A.size() >= 2) R = SquareRoots(Div(Variance(A), AverageOf(A)));
      },
      "", -1);
  RegisterFunction(
      G, "Skew",
      [](TArgs A, TVector& R) {
        const TVector Deviation = SquareRoots(Variance(A));
        if (Deviation.empty()) return;
        long double Squares = 0, Cubes = 0;
        for (const TVector& V : A) {
          const long double X = First(V);
          Squares += X * X;
          Cubes += X * X * X;
        }
        const auto n = static_cast<long double>(A.size());
        R = One((Cubes / n - (Squares / n) * (Squares / n)) / std::pow(First(Deviation), 3.0L));
      },
      Wiki("Skewness"), -1);
  RegisterFunction(
      G, "Random",
      [](TArgs A, TVector& R) {
        if (A.empty()) {
          std::uniform_int_distribution<int64_t> Below(0, 2147483646);
          R = One(static_cast<long double>(Below(RandomSource())) / 2147483647.0L);
          return;
        }
        const int64_t Limit = ToInt64(First(A[0]));
        if (Limit <= 0) {
          R = One(0);
          return;
        }
        std::uniform_int_distribution<int64_t> Below(0, Limit - 1);
        R = One(static_cast<long double>(Below(RandomSource())));
      },
      Wiki("Random_number_generation"), -1);
}
