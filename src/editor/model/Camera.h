#pragma once
// The view transform: (x, y) is the scene point at the viewport's top-left
// corner, zoom the viewport pixels per scene unit.

namespace plenk {

struct Camera {
  double x = 0;
  double y = 0;
  double zoom = 1;

  friend bool operator==(const Camera&, const Camera&) = default;
};

}  // namespace plenk
