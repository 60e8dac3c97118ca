// Constants, tests, arithmetic, logic, trigonometry and physics of number entry.

#include <math.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/OutputFormat.h"
#include "numeric/Functions.h"
#include "numeric/VectorMath.h"

using namespace VectorMath;
using TArgs = std::span<const TVector>;

namespace {
constexpr long double Pi = 3.1415926535897932385L;
constexpr long double EulerE = 2.7182818284590452354L;
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

// Applies F to the first element of the only argument. The C library's long double functions
// serve as F: they have addresses, unlike the overloads of <cmath>.
template <long double (*F)(long double)>
void OnFirst(TArgs A, TVector& R) {
  // Only the first element of A[0] is used, and any other elements are dropped.
  R = One(F(First(A[0])));
}

long double Factorial(long double X) {
  // Non-integers and NaN go through the gamma function, since x! = Γ(x + 1): fact(0.5) is about
  // 0.886.
  if (std::isnan(X) || X != std::trunc(X)) return std::tgamma(X + 1);
  // Above 1754 the result is infinity without looping; in the 80-bit long double format, 1755!
  // already passes the largest finite value.
  if (X > 1754) return Infinity;
  // Negative integers, where gamma has poles, give 1 instead.
  if (X < 0) return 1;
  long double Product = 1;
  // An exact product: fact(5) is 2 * 3 * 4 * 5 = 120, while 0 and 1 skip the loop and give 1.
  for (int i = 2; i <= static_cast<int>(X); ++i) Product *= i;
  return Product;
}

// Applies F to every element of the only argument.
template <long double (*F)(long double)>
void OnEach(TArgs A, TVector& R) {
  R = A[0];
  for (long double& X : R) X = F(X);
}

long double Square(long double X) { return X * X; }
long double Frac(long double X) { return X - truncl(X); }
// The bitwise complement of the value as a 64-bit integer: not(5) is -6.
long double Not(long double X) { return static_cast<long double>(~ToInt64(X)); }

template <bool (*Holds)(long double, long double)>
void Compare(TArgs A, TVector& R) {
  // Only the first elements are compared, and the result is 1 or 0.
  R = One(Holds(First(A[0]), First(A[1])) ? 1 : 0);
}
bool IsEqual(long double a, long double b) { return a == b; }
bool IsGreater(long double a, long double b) { return a > b; }
bool IsLess(long double a, long double b) { return a < b; }
bool IsGreaterOrEqual(long double a, long double b) { return a >= b; }
bool IsLessOrEqual(long double a, long double b) { return a <= b; }

// Elementwise integer folds of the logic group.
using TStep = uint64_t (*)(uint64_t Element, uint64_t Operand);
template <TStep Step>
void Fold(TArgs A, TVector& R) {
  // With no arguments, R stays as it was.
  if (A.empty()) return;
  R = A[0];
  for (size_t i = 1; i < A.size(); ++i) {
    // Each later argument contributes only its first element, which is applied in turn to every
    // element of the first argument: and(12;10) is 8 and shl(1;4) is 16.
    const auto Operand = static_cast<uint64_t>(ToInt64(First(A[i])));
    // The step works on unsigned bits and the result is read back as signed, so xnor(0;0), which
    // is all ones, gives -1.
    for (long double& X : R) X = static_cast<long double>(static_cast<int64_t>(Step(static_cast<uint64_t>(ToInt64(X)), Operand)));
  }
}
// Shifts take the low 8 bits of the count; 64 and more shift everything out.
uint64_t ShiftLeft(uint64_t x, uint64_t n) { return (n & 0xFF) >= 64 ? 0 : x << (n & 0xFF); }
// shr(x;256) masks to a count of 0 and returns x unchanged, while shr(x;255) gives 0.
uint64_t ShiftRight(uint64_t x, uint64_t n) { return (n & 0xFF) >= 64 ? 0 : x >> (n & 0xFF); }
uint64_t And(uint64_t x, uint64_t y) { return x & y; }
uint64_t Or(uint64_t x, uint64_t y) { return x | y; }
uint64_t Xor(uint64_t x, uint64_t y) { return x ^ y; }
uint64_t Xnor(uint64_t x, uint64_t y) { return ~(x ^ y); }

// The remainder with the sign of the divisor s, the sum of the second argument.
void Modulo(TArgs A, TVector& R) {
  const long double S = Sum(A[1]);
  R = A[0];
  // Floored division: mod(-7;3) is -7 - 3 * floor(-2.33) = 2, and mod(7;-3) is -2. A zero divisor
  // hands each element to DivideOrSign.
  for (long double& X : R) X = S == 0 ? DivideOrSign(X, 0) : X - S * floorl(X / S);
}

// Each step is "or" followed by "not" of the first element.
void Nor(TArgs A, TVector& R) {
  if (A.empty()) return;
  R = A[0];
  for (size_t i = 1; i < A.size(); ++i) {
    // The pair lets Fold<Or> combine the running result with the next argument.
    const TVector Pair[] = {R, A[i]};
    Fold<Or>(Pair, R);
    // Only the first element survives each step: nor(1;2) is not(1 | 2) = -4, and nor(a;b;c) is
    // not(not(a | b) | c).
    R = One(Not(First(R)));
  }
}
}  // namespace

void RegisterArithmeticFunctions() {
  RegisterGroup("Variable", {{"x", [](TArgs, TVector& R) { R = XVariable; }, 0, "", "Variable X."}});
  RegisterGroup("Conditional Tests",
                {{"IfElse", [](TArgs A, TVector& R) { R = First(A[0]) != 0 ? A[1] : A[2]; }, 3,
                  "Conditional_(computer_programming)", "(Condition;Then;Else)"},
                 {"Equal", Compare<IsEqual>, 2, "Equality_(mathematics)"},
                 {"Greater", Compare<IsGreater>, 2, "Inequality_(mathematics)"},
                 {"Less", Compare<IsLess>, 2, "Inequality_(mathematics)"},
                 {"GreaterOrEqual", Compare<IsGreaterOrEqual>, 2, "Inequality_(mathematics)"},
                 {"LessOrEqual", Compare<IsLessOrEqual>, 2, "Inequality_(mathematics)"}});
  // Lookup ignores ASCII case, so "e" and "c" also reach these constants.
  RegisterGroup("Arithmetic", {{"E", [](TArgs, TVector& R) { R = One(EulerE); }, 0, "E_(mathematical_constant)"}});
  RegisterGroup("Physics", {{"C", [](TArgs, TVector& R) { R = One(299792458); }, 0, "Speed_of_light"}});
  // sqr and sqrt map every element, while the other one-argument entries keep only the first
  // element. inv divides 1 by the sum of its argument's elements. log takes the base first:
  // log(2;8) is ln 8 / ln 2 = 3.
  RegisterGroup(
      "Arithmetic",
      {{"neg", [](TArgs A, TVector& R) { R = Negate(A[0]); }, 1, "Additive_inverse"},
       {"inv", [](TArgs A, TVector& R) { R = One(DivideOrSign(1, Sum(A[0]))); }, 1, "Multiplicative_inverse"},
       {"plus", [](TArgs A, TVector& R) { R = Plus(A[0], A[1]); }, 2, "Addition"},
       {"minus", [](TArgs A, TVector& R) { R = Plus(A[0], Negate(A[1])); }, 2, "Subtraction"},
       {"mul", [](TArgs A, TVector& R) { R = Mul(A[0], A[1]); }, 2, "Multiplication"},
       {"div", [](TArgs A, TVector& R) { R = Div(A[0], A[1]); }, 2, "Division_(mathematics)", "(Dividend;Divisor)"},
       {"mod", Modulo, 2, "Modulo_operation", "(Dividend;Divisor)"},
       {"power", [](TArgs A, TVector& R) { R = One(powl(First(A[0]), First(A[1]))); }, 2, "Exponentiation",
        "(Base;Exponent)"},
       {"log", [](TArgs A, TVector& R) { R = One(logl(First(A[1])) / logl(First(A[0]))); }, 2, "Logarithm",
        "(Base;Number)"},
       {"ln", OnFirst<logl>, 1, "Natural_logarithm"},
       {"sqr", OnEach<Square>, 1, "Square_(algebra)"},
       {"sqrt", OnEach<sqrtl>, 1, "Square_root"},
       {"trunc", OnFirst<truncl>, 1, "Truncation"},
       {"floor", OnFirst<floorl>, 1, "Floor_and_ceiling_functions"},
       {"round", OnFirst<RoundHalfEven>, 1, "Rounding"},
       {"ceil", OnFirst<ceill>, 1, "Floor_and_ceiling_functions"},
       {"frac", OnFirst<Frac>, 1, "Fractional_part"},
       {"abs", OnFirst<fabsl>, 1, "Absolute_value"},
       {"not", OnFirst<Not>, 1, "Bitwise_operation"},
       {"inc", [](TArgs A, TVector& R) { R = Plus(A[0], One(1)); }, 1, "Increment_and_decrement_operators"},
       {"dec", [](TArgs A, TVector& R) { R = Plus(A[0], One(-1)); }, 1, "Increment_and_decrement_operators"},
       {"exp", OnFirst<expl>, 1, "Exponential_function"},
       {"fact", OnFirst<Factorial>, 1, "Factorial"},
       {"gamma", OnFirst<tgammal>, 1, "Gamma_function"}});
}

void RegisterLogicFunctions() {
  // Every entry takes any count: a single argument comes back unchanged from the folds, and with
  // none R stays empty.
  RegisterGroup("Logic", {{"false", [](TArgs, TVector& R) { R = One(0); }, 0, "False_(logic)"},
                          {"true", [](TArgs, TVector& R) { R = One(1); }, 0, "Truth"},
                          {"shl", Fold<ShiftLeft>, -1, "Logical_shift"},
                          {"shr", Fold<ShiftRight>, -1, "Logical_shift"},
                          {"and", Fold<And>, -1, "Bitwise_operation#AND"},
                          {"or", Fold<Or>, -1, "Bitwise_operation#OR"},
                          {"nor", Nor, -1, "Logical_NOR"},
                          {"xor", Fold<Xor>, -1, "Bitwise_operation#XOR"},
                          {"xnor", Fold<Xnor>, -1, "XNOR_gate"}});
}

void RegisterTrigonometricFunctions() {
  // The names are registered in mixed case but found in any case, so "sin", "SIN" and "Sin" reach
  // the same entry.
  RegisterGroup("Goniometic", {{"PI", [](TArgs, TVector& R) { R = One(Pi); }, 0, "Pi"},
                               {"Sin", OnFirst<sinl>, 1, "Sine"},
                               {"Cos", OnFirst<cosl>, 1, "Trigonometric_functions"},
                               {"Tan", OnFirst<tanl>, 1, "Trigonometric_functions"},
                               {"ArcSin", OnFirst<asinl>, 1, "Inverse_trigonometric_functions"},
                               {"ArcCos", OnFirst<acosl>, 1, "Inverse_trigonometric_functions"},
                               {"Sinh", OnFirst<sinhl>, 1, "Hyperbolic_functions"},
                               {"Cosh", OnFirst<coshl>, 1, "Hyperbolic_functions"},
                               {"Tanh", OnFirst<tanhl>, 1, "Hyperbolic_functions"},
                               {"ArcSinh", OnFirst<asinhl>, 1, "Inverse_hyperbolic_functions"},
                               {"ArcCosh", OnFirst<acoshl>, 1, "Inverse_hyperbolic_functions"},
                               {"ArcTanh", OnFirst<atanhl>, 1, "Inverse_hyperbolic_functions"}});
}

void RegisterPhysicalFunctions() {
  // A lambda without captures converts to the TOperation pointer.
  const TOperation Gravity = [](TArgs A, TVector& R) {
    constexpr long double StandardGravity = 9.80665L;
    // With no arguments this gives standard gravity; any argument after the first is ignored.
    if (A.empty()) {
      R = One(StandardGravity);
    } else if (const long double d = First(A[0]); d > 0) {
      // The value falls in inverse proportion to d over 6378000: d = 6378000 gives 9.80665 and d =
      // 12756000 gives 4.903325. A d that is not positive, or NaN, leaves R empty.
      R = One(StandardGravity / (d / 6378000));
    }
  };
  RegisterGroup("Physics", {{"Gravity", Gravity, -1, "Gravity_of_Earth"}});
}
