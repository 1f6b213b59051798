#pragma once
// Trigonometry and randomness for the sketch generator, written out so that the
// strokes come out bit-identical on every platform: the standard library's sin,
// cos and atan2 may differ in the last bit between C libraries, and its random
// distributions are unspecified. Everything here uses only +, -, *, / and sqrt,
// which IEEE 754 rounds exactly the same way everywhere.

#include <cmath>
#include <cstdint>

namespace plenk::sketch::detmath {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 6.28318530717958647692;
inline constexpr double kHalfPi = 1.57079632679489661923;

// Nearest integer as a double, without relying on the current rounding mode.
// Numbers of 2^52 and more are integers already; NaN stays NaN.
inline double roundHalfAway(double v) {
  constexpr double kIntegral = 4503599627370496.0;  // 2^52
  if (!(std::fabs(v) < kIntegral)) return v;
  return v >= 0 ? static_cast<double>(static_cast<std::int64_t>(v + 0.5))
                : -static_cast<double>(static_cast<std::int64_t>(-v + 0.5));
}

// sin and cos of x together. Reduces to |r| <= pi/4 by quarter turns (the
// split constant keeps the reduction accurate for the angles a sketch uses),
// then evaluates the Taylor polynomials, accurate to about 1e-16 there.
inline void sinCos(double x, double& s, double& c) {
  // Angles that are not finite, or so large that no turn of them can be told
  // apart any more, have no meaningful sine: they read as 0.
  if (!(std::fabs(x) < 1e15)) x = 0;
  constexpr double kPio2Hi = 1.57079632673412561417;   // first 33 bits of pi/2
  constexpr double kPio2Lo = 6.07710050650619224932e-11;
  const double q = roundHalfAway(x * (2.0 / kPi));
  const double r = (x - q * kPio2Hi) - q * kPio2Lo;
  const double r2 = r * r;
  const double sr =
      r + r * r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
      r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0)))))));
  const double cr =
      1.0 + r2 * (-0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 +
      r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0)))))));
  const auto quadrant = static_cast<std::int64_t>(q) & 3;
  switch (quadrant) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
  }
}

// atan of t for |t| <= 1: halve the angle twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// so the argument drops below tan(pi/16), then a short odd series.
double atanUnit(double t);

// atan2 with the usual quadrant rules; atan2(0, 0) is 0.
double atan2(double y, double x);

// The generator's pseudo-random sequence: SplitMix64, seeded from the shape's
// seed. Integer arithmetic only, so every platform gets the same sequence.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  // Uniform in [0, 1).
  double next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
  // Two uniforms in [0, 1) from one step, 32 bits each (ample for a pen's
  // wobble): the hot straight-stroke path draws its numbers in pairs.
  void nextPair(double& a, double& b) {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    a = static_cast<double>(static_cast<std::uint32_t>(z >> 32)) * 0x1.0p-32;
    b = static_cast<double>(static_cast<std::uint32_t>(z)) * 0x1.0p-32;
  }
  // Uniform in [-1, 1).
  double signedUnit() { return next() * 2.0 - 1.0; }
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_;
};

}  // namespace plenk::sketch::detmath
