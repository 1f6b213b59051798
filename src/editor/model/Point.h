/*
 * A plain 2D point or vector of doubles, with memberwise equality, addition, subtraction and
 * scaling by a number.
 */
#pragma once

namespace plenk {

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
};

}  // namespace plenk
