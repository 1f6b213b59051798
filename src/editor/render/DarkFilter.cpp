#include "editor/render/DarkFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace plenk {
namespace {

constexpr double kInvertAmount = 0.93;
constexpr double kHueTurnDegrees = 180;

// Fixed point: 16 fraction bits.
constexpr int kShift = 16;
constexpr double kOne = 1 << kShift;

// The luminance-keeping hue rotation.
std::array<std::array<double, 3>, 3> hueRotation(double degrees) {
  const double c = std::cos(degrees * std::numbers::pi / 180);
  const double s = std::sin(degrees * std::numbers::pi / 180);
  return {{{0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928},
           {0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283},
           {0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072}}};
}

// Inverting maps a channel c to amount + (1 - 2 amount) c; the rotation's rows
// each sum to 1, so the two steps together are
//   out = amount + (1 - 2 amount) (H c),
// one affine map. On premultiplied channels (c times alpha a) it reads
//   out a = amount a + (1 - 2 amount) (H p),
// and clamping out to 0..1 clamps out a to 0..a: no division by alpha needed.
struct Filter {
  std::array<std::array<std::int32_t, 3>, 3> m{};  // (1 - 2 amount) H, fixed point
  std::array<std::int32_t, 256> base{};             // amount a, fixed point, plus a half for rounding

  Filter() {
    const auto h = hueRotation(kHueTurnDegrees);
    const double scale = 1 - 2 * kInvertAmount;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = static_cast<std::int32_t>(std::lround(scale * h[i][j] * kOne));
    }
    for (int a = 0; a < 256; ++a) base[a] = static_cast<std::int32_t>(std::lround(kInvertAmount * a * kOne)) + (1 << (kShift - 1));
  }

  // r, g, b premultiplied by a (or straight, with a = 255).
  std::uint32_t apply(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) const {
    const std::int32_t k = base[a];
    const auto channel = [&](int i) {
      const std::int32_t v = (k + m[i][0] * static_cast<std::int32_t>(r) + m[i][1] * static_cast<std::int32_t>(g) +
                              m[i][2] * static_cast<std::int32_t>(b)) >> kShift;
      return static_cast<std::uint32_t>(std::clamp<std::int32_t>(v, 0, static_cast<std::int32_t>(a)));
    };
    return (channel(0) << 16) | (channel(1) << 8) | channel(2);
  }
};

const Filter& filter() {
  static const Filter f;
  return f;
}

// One row of 0xAARRGGBB words. `premultiplied`: the channels carry alpha;
// otherwise they are straight and alpha rides along (RGB32 keeps its 0xff).
void filterRow(std::uint32_t* px, int count, bool premultiplied) {
  const Filter& f = filter();
  // Surfaces are mostly runs of one colour: remember the last answer.
  std::uint32_t lastIn = 0, lastOut = 0;
  bool have = false;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t in = px[i];
    if (have && in == lastIn) {
      px[i] = lastOut;
      continue;
    }
    const std::uint32_t a = in >> 24;
    std::uint32_t out;
    if (premultiplied) {
      out = a == 0 ? 0u : (a << 24) | f.apply((in >> 16) & 0xff, (in >> 8) & 0xff, in & 0xff, a);
    } else {
      out = (in & 0xff000000u) | f.apply((in >> 16) & 0xff, (in >> 8) & 0xff, in & 0xff, 255);
    }
    px[i] = out;
    lastIn = in;
    lastOut = out;
    have = true;
  }
}

}  // namespace

void applyDarkFilter(QImage& image, const QRect& area) {
  const QRect r = area & image.rect();
  if (r.isEmpty()) return;
  const QImage::Format format = image.format();
  if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
      format != QImage::Format_RGB32) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    filterRow(row + r.left(), r.width(), premultiplied);
  }
}

QColor darkFiltered(const QColor& colour) {
  std::uint32_t px = colour.rgba();
  filterRow(&px, 1, false);
  return QColor::fromRgba(px);
}

}  // namespace plenk
