/*
 * Arithmetic on TVector lists of long double. Mul and Div scale every element of A by the sum of B
 * instead of pairing elements, so an empty B counts as 0.
 */
#include "numeric/VectorMath.h"

#include <cmath>
#include <limits>

#include "numeric/OutputFormat.h"

namespace VectorMath {
long double First(const TVector& V) { return V.empty() ? 0.0L : V[0]; }

long double Sum(const TVector& V) {
  long double S = 0;
  for (long double X : V) S += X;
  return S;
}

TVector Plus(const TVector& A, const TVector& B) {
  // The result is as long as the longer list: {1,2} plus {5} gives {6,2}.
  TVector R(std::max(A.size(), B.size()), 0.0L);
  for (size_t i = 0; i < A.size(); ++i) R[i] += A[i];
  for (size_t i = 0; i < B.size(); ++i) R[i] += B[i];
  return R;
}

TVector Negate(const TVector& A) {
  TVector R = A;
  for (long double& X : R) X = -X;
  return R;
}

TVector Mul(const TVector& A, const TVector& B) {
  const long double S = Sum(B);
  TVector R = A;
  for (long double& X : R) X *= S;
  return R;
}

long double DivideOrSign(long double A, long double S) {
  if (S != 0) return A / S;
  if (A > 0) return std::numeric_limits<long double>::infinity();
  if (A < 0) return -std::numeric_limits<long double>::infinity();
  return 0;
}

TVector Div(const TVector& A, const TVector& B) {
  const long double S = Sum(B);
  TVector R = A;
  for (long double& X : R) X = DivideOrSign(X, S);
  return R;
}

int64_t ToInt64(long double X) {
  if (std::isnan(X)) return 0;
  const long double R = RoundHalfEven(X);
  // Clamping comes before the cast, because converting an out-of-range long double to int64_t is
  // undefined; 9.3e18 gives INT64_MAX.
  if (R <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
  if (R >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(R);
}

TVector One(long double X) { return TVector{X}; }
}  // namespace VectorMath
