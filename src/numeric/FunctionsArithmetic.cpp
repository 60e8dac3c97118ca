// Constants, tests, arithmetic, logic, trigonometry and physics of number entry.

#include <cmath>
#include <limits>
#include <string>

#include "numeric/OutputFormat.h"
#include "numeric/VectorMath.h"

using namespace VectorMath;
using TArgs = std::span<const TVector>;

namespace {
constexpr long double Pi = 3.1415926535897932385L;
constexpr long double EulerE = 2.7182818284590452354L;
constexpr long double Infinity = std::numeric_limits<long double>::infinity();

std::string Wiki(const std::string& Article, const std::string& Hint = {}) {
  return (Hint.empty() ? "" : Hint + " ") + "https://en.wikipedia.org/wiki/" + Article;
}

// Applies F to the first element of the only argument.
template <long double (*F)(long double)>
void OnFirst(TArgs A, TVector& R) {
  R = One(F(First(A[0])));
}

long double Factorial(long double X) {
  if (std::isnan(X) || X != std::trunc(X)) return std::tgamma(X + 1);
  if (X > 1754) return Infinity;
  if (X < 0) return 1;
  long double Product = 1;
  for (int i = 2; i <= static_cast<int>(X); ++i) Product *= i;
  return Product;
}

long double Frac(long double X) { return X - std::trunc(X); }
long double Truncate(long double X) { return std::trunc(X); }
long double Floor(long double X) { return std::floor(X); }
long double Ceil(long double X) { return std::ceil(X); }
long double Abs(long double X) { return std::fabs(X); }
long double Ln(long double X) { return std::log(X); }
long double Exp(long double X) { return std::exp(X); }
long double Gamma(long double X) { return std::tgamma(X); }
long double Not(long double X) { return static_cast<long double>(~ToInt64(X)); }
long double Sin(long double X) { return std::sin(X); }
long double Cos(long double X) { return std::cos(X); }
long double Tan(long double X) { return std::tan(X); }
long double ArcSin(long double X) { return std::asin(X); }
long double ArcCos(long double X) { return std::acos(X); }
long double Sinh(long double X) { return std::sinh(X); }
long double Cosh(long double X) { return std::cosh(X); }
long double Tanh(long double X) { return std::tanh(X); }
long double ArcSinh(long double X) { return std::asinh(X); }
long double ArcCosh(long double X) { return std::acosh(X); }
long double ArcTanh(long double X) { return std::atanh(X); }

template <bool (*Holds)(long double, long double)>
void Compare(TArgs A, TVector& R) {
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
  if (A.empty()) return;
  R = A[0];
  for (size_t i = 1; i < A.size(); ++i) {
    const auto Operand = static_cast<uint64_t>(ToInt64(First(A[i])));
    for (long double& X : R) X = static_cast<long double>(static_cast<int64_t>(Step(static_cast<uint64_t>(ToInt64(X)), Operand)));
  }
}
// Shifts take the low 8 bits of the count; 64 and more shift everything out.
uint64_t ShiftLeft(uint64_t x, uint64_t n) { return (n & 0xFF) >= 64 ? 0 : x << (n & 0xFF); }
uint64_t ShiftRight(uint64_t x, uint64_t n) { return (n & 0xFF) >= 64 ? 0 : x >> (n & 0xFF); }
uint64_t And(uint64_t x, uint64_t y) { return x & y; }
uint64_t Or(uint64_t x, uint64_t y) { return x | y; }
uint64_t Xor(uint64_t x, uint64_t y) { return x ^ y; }
uint64_t Xnor(uint64_t x, uint64_t y) { return ~(x ^ y); }

// Each step is "or" followed by "not" of the first element.
void Nor(TArgs A, TVector& R) {
  if (A.empty()) return;
  R = A[0];
  for (size_t i = 1; i < A.size(); ++i) {
    const TVector Pair[] = {R, A[i]};
    Fold<Or>(Pair, R);
    R = One(Not(First(R)));
  }
}
}  // namespace

void RegisterArithmeticFunctions() {
  RegisterFunction("Variable", "x", [](TArgs, TVector& R) { R = XVariable; }, "Variable X.", 0);
  const std::string Tests = "Conditional Tests";
  RegisterFunction(Tests, "IfElse", [](TArgs A, TVector& R) { R = First(A[0]) != 0 ? A[1] : A[2]; },
                   Wiki("Conditional_(computer_programming)", "(Condition;Then;Else)"), 3);
  RegisterFunction(Tests, "Equal", Compare<IsEqual>, Wiki("Equality_(mathematics)"), 2);
  RegisterFunction(Tests, "Greater", Compare<IsGreater>, Wiki("Inequality_(mathematics)"), 2);
  RegisterFunction(Tests, "Less", Compare<IsLess>, Wiki("Inequality_(mathematics)"), 2);
  RegisterFunction(Tests, "GreaterOrEqual", Compare<IsGreaterOrEqual>, Wiki("Inequality_(mathematics)"), 2);
  RegisterFunction(Tests, "LessOrEqual", Compare<IsLessOrEqual>, Wiki("Inequality_(mathematics)"), 2);

  const std::string G = "Arithmetic";
  RegisterFunction(G, "E", [](TArgs, TVector& R) { R = One(EulerE); }, Wiki("E_(mathematical_constant)"), 0);
  RegisterFunction("Physics", "C", [](TArgs, TVector& R) { R = One(299792458); }, Wiki("Speed_of_light"), 0);
  RegisterFunction(G, "neg", [](TArgs A, TVector& R) { R = Negate(A[0]); }, Wiki("Additive_inverse"), 1);
  RegisterFunction(G, "inv", [](TArgs A, TVector& R) { R = One(DivideOrSign(1, Sum(A[0]))); },
                   Wiki("Multiplicative_inverse"), 1);
  RegisterFunction(G, "plus", [](TArgs A, TVector& R) { R = Plus(A[0], A[1]); }, Wiki("Addition"), 2);
  RegisterFunction(G, "minus", [](TArgs A, TVector& R) { R = Plus(A[0], Negate(A[1])); }, Wiki("Subtraction"), 2);
  RegisterFunction(G, "mul", [](TArgs A, TVector& R) { R = Mul(A[0], A[1]); }, Wiki("Multiplication"), 2);
  RegisterFunction(G, "div", [](TArgs A, TVector& R) { R = Div(A[0], A[1]); }, Wiki("Division_(mathematics)", "(Dividend;Divisor)"), 2);
  RegisterFunction(
      G, "mod",
      [](TArgs A, TVector& R) {
        const long double S = Sum(A[1]);
        R = A[0];
        for (long double& X : R) X = S == 0 ? DivideOrSign(X, 0) : X - S * std::floor(X / S);
      },
      Wiki("Modulo_operation", "(Dividend;Divisor)"), 2);
  RegisterFunction(G, "power", [](TArgs A, TVector& R) { R = One(std::pow(First(A[0]), First(A[1]))); },
                   Wiki("Exponentiation", "(Base;Exponent)"), 2);
  RegisterFunction(G, "log", [](TArgs A, TVector& R) { R = One(std::log(First(A[1])) / std::log(First(A[0]))); },
                   Wiki("Logarithm", "(Base;Number)"), 2);
  RegisterFunction(G, "ln", OnFirst<Ln>, Wiki("Natural_logarithm"), 1);
  RegisterFunction(
      G, "sqr",
      [](TArgs A, TVector& R) {
        R = A[0];
        for (long double& X : R) X *= X;
      },
      Wiki("Square_(algebra)"), 1);
  RegisterFunction(
      G, "sqrt",
      [](TArgs A, TVector& R) {
        R = A[0];
        for (long double& X : R) X = std::sqrt(X);
      },
      Wiki("Square_root"), 1);
  RegisterFunction(G, "trunc", OnFirst<Truncate>, Wiki("Truncation"), 1);
  RegisterFunction(G, "floor", OnFirst<Floor>, Wiki("Floor_and_ceiling_functions"), 1);
  RegisterFunction(G, "round", OnFirst<RoundHalfEven>, Wiki("Rounding"), 1);
  RegisterFunction(G, "ceil", OnFirst<Ceil>, Wiki("Floor_and_ceiling_functions"), 1);
  RegisterFunction(G, "frac", OnFirst<Frac>, Wiki("Fractional_part"), 1);
  RegisterFunction(G, "abs", OnFirst<Abs>, Wiki("Absolute_value"), 1);
  RegisterFunction(G, "not", OnFirst<Not>, Wiki("Bitwise_operation"), 1);
  RegisterFunction(G, "inc", [](TArgs A, TVector& R) { R = Plus(A[0], One(1)); }, Wiki("Increment_and_decrement_operators"), 1);
  RegisterFunction(G, "dec", [](TArgs A, TVector& R) { R = Plus(A[0], One(-1)); }, Wiki("Increment_and_decrement_operators"), 1);
  RegisterFunction(G, "exp", OnFirst<Exp>, Wiki("Exponential_function"), 1);
  RegisterFunction(G, "fact", OnFirst<Factorial>, Wiki("Factorial"), 1);
  RegisterFunction(G, "gamma", OnFirst<Gamma>, Wiki("Gamma_function"), 1);
}

void RegisterLogicFunctions() {
  const std::string G = "Logic";
  RegisterFunction(G, "false", [](TArgs, TVector& R) { R = One(0); }, Wiki("False_(logic)"), 0);
  RegisterFunction(G, "true", [](TArgs, TVector& R) { R = One(1); }, Wiki("Truth"), 0);
  RegisterFunction(G, "shl", Fold<ShiftLeft>, Wiki("Logical_shift"), -1);
  RegisterFunction(G, "shr", Fold<ShiftRight>, Wiki("Logical_shift"), -1);
  RegisterFunction(G, "and", Fold<And>, Wiki("Bitwise_operation#AND"), -1);
  RegisterFunction(G, "or", Fold<Or>, Wiki("Bitwise_operation#OR"), -1);
  RegisterFunction(G, "nor", Nor, Wiki("Logical_NOR"), -1);
  RegisterFunction(G, "xor", Fold<Xor>, Wiki("Bitwise_operation#XOR"), -1);
  RegisterFunction(G, "xnor", Fold<Xnor>, Wiki("XNOR_gate"), -1);
}

void RegisterTrigonometricFunctions() {
  const std::string G = "Goniometic";
  RegisterFunction(G, "PI", [](TArgs, TVector& R) { R = One(Pi); }, Wiki("Pi"), 0);
  RegisterFunction(G, "Sin", OnFirst<Sin>, Wiki("Sine"), 1);
  RegisterFunction(G, "Cos", OnFirst<Cos>, Wiki("Trigonometric_functions"), 1);
  RegisterFunction(G, "Tan", OnFirst<Tan>, Wiki("Trigonometric_functions"), 1);
  RegisterFunction(G, "ArcSin", OnFirst<ArcSin>, Wiki("Inverse_trigonometric_functions"), 1);
  RegisterFunction(G, "ArcCos", OnFirst<ArcCos>, Wiki("Inverse_trigonometric_functions"), 1);
  RegisterFunction(G, "Sinh", OnFirst<Sinh>, Wiki("Hyperbolic_functions"), 1);
  RegisterFunction(G, "Cosh", OnFirst<Cosh>, Wiki("Hyperbolic_functions"), 1);
  RegisterFunction(G, "Tanh", OnFirst<Tanh>, Wiki("Hyperbolic_functions"), 1);
  RegisterFunction(G, "ArcSinh", OnFirst<ArcSinh>, Wiki("Inverse_hyperbolic_functions"), 1);
  RegisterFunction(G, "ArcCosh", OnFirst<ArcCosh>, Wiki("Inverse_hyperbolic_functions"), 1);
  RegisterFunction(G, "ArcTanh", OnFirst<ArcTanh>, Wiki("Inverse_hyperbolic_functions"), 1);
}

void RegisterPhysicalFunctions() {
  RegisterFunction(
      "Physics", "Gravity",
      [](TArgs A, TVector& R) {
        constexpr long double StandardGravity = 9.80665L;
        if (A.empty()) {
          R = One(StandardGravity);
        } else if (const long double d = First(A[0]); d > 0) {
          R = One(StandardGravity / (d / 6378000));
        }
      },
      Wiki("Gravity_of_Earth"), -1);
}
