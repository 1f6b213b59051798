#include "platform/sketch/SketchMath.h"

#include <cmath>

namespace plenk::sketch::detmath {

double atanUnit(double t) {
  // Two angle halvings bring |u| below tan(pi/16) ~ 0.199, where 12 terms of the
  // series are exact to double precision.
  double u = t / (1.0 + std::sqrt(1.0 + t * t));
  u = u / (1.0 + std::sqrt(1.0 + u * u));
  const double u2 = u * u;
  double sum = 0.0;
  for (int k = 23; k >= 3; k -= 2) {
    sum = u2 * ((k % 4 == 1 ? 1.0 : -1.0) / k + sum);
  }
  // sum now holds -u^2/3 + u^4/5 - ...; atan u = u (1 + sum).
  return 4.0 * (u + u * sum);
}

double atan2(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  if (std::fabs(y) <= std::fabs(x)) {
    const double a = atanUnit(y / x);
    if (x > 0) return a;
    return y >= 0 ? a + kPi : a - kPi;
  }
  const double a = atanUnit(x / y);
  return y > 0 ? kHalfPi - a : -kHalfPi - a;
}

}  // namespace plenk::sketch::detmath
