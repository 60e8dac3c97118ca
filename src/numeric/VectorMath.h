#pragma once
// The list arithmetic shared by the operators and the function library.

#include <cstdint>

#include "numeric/FunctionRegistry.h"

namespace VectorMath {
// The first element; an empty list counts as 0.
long double First(const TVector& V);
long double Sum(const TVector& V);
// Element by element, the shorter list padded with zeros.
TVector Plus(const TVector& A, const TVector& B);
TVector Negate(const TVector& A);
// Every element of A times the sum of B.
TVector Mul(const TVector& A, const TVector& B);
// Every element of A divided by the sum s of B; for s = 0: +inf, -inf or 0 by the element's sign.
TVector Div(const TVector& A, const TVector& B);
long double DivideOrSign(long double A, long double S);
// Rounded half to even to a 64-bit integer; NaN gives 0, beyond the range the nearest end.
int64_t ToInt64(long double X);
TVector One(long double X);
}  // namespace VectorMath
