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
// and clamping out to 0..1 clamps out a to 0..a: no division by alpha needed,
// and a clear pixel stays clear.
struct Filter {
  std::int32_t m[3][3]{};  // (1 - 2 amount) H, fixed point
  std::int32_t base = 0;   // amount, fixed point, per unit of alpha

  Filter() {
    const auto h = hueRotation(kHueTurnDegrees);
    const double scale = 1 - 2 * kInvertAmount;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = static_cast<std::int32_t>(std::lround(scale * h[i][j] * kOne));
    }
    base = static_cast<std::int32_t>(std::lround(kInvertAmount * kOne));
  }
};

const Filter& filter() {
  static const Filter f;
  return f;
}

// Pixels of 0xAARRGGBB words, written so the compiler can run it on several
// pixels at once. `premultiplied`: the channels carry alpha; otherwise they
// are straight, counted as opaque, and alpha rides along (RGB32 keeps 0xff).
template <bool premultiplied>
void filterPixels(std::uint32_t* __restrict px, int count, const Filter& f) {
  const std::int32_t m00 = f.m[0][0], m01 = f.m[0][1], m02 = f.m[0][2];
  const std::int32_t m10 = f.m[1][0], m11 = f.m[1][1], m12 = f.m[1][2];
  const std::int32_t m20 = f.m[2][0], m21 = f.m[2][1], m22 = f.m[2][2];
  constexpr std::int32_t kHalf = 1 << (kShift - 1);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t in = px[i];
    const std::int32_t a = premultiplied ? static_cast<std::int32_t>(in >> 24) : 255;
    const std::int32_t r = (in >> 16) & 0xff, g = (in >> 8) & 0xff, b = in & 0xff;
    const std::int32_t k = a * f.base + kHalf;
    const std::int32_t nr = std::clamp((k + m00 * r + m01 * g + m02 * b) >> kShift, 0, a);
    const std::int32_t ng = std::clamp((k + m10 * r + m11 * g + m12 * b) >> kShift, 0, a);
    const std::int32_t nb = std::clamp((k + m20 * r + m21 * g + m22 * b) >> kShift, 0, a);
    px[i] = (in & 0xff000000u) | (static_cast<std::uint32_t>(nr) << 16) | (static_cast<std::uint32_t>(ng) << 8) |
            static_cast<std::uint32_t>(nb);
  }
}

// A row, in blocks: surfaces are mostly wide runs of one colour (the white
// page), so a block that only repeats the last pixel is filled with its answer.
template <bool premultiplied>
void filterRow(std::uint32_t* px, int count, const Filter& f) {
  constexpr int kBlock = 16;
  std::uint32_t lastIn = px[0];
  std::uint32_t lastOut = lastIn;
  filterPixels<premultiplied>(&lastOut, 1, f);
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    std::uint32_t* block = px + i;
    bool repeats = true;
    for (int j = 0; j < kBlock; ++j) repeats &= block[j] == lastIn;
    if (repeats) {
      std::fill(block, block + kBlock, lastOut);
      continue;
    }
    lastIn = block[kBlock - 1];
    filterPixels<premultiplied>(block, kBlock, f);
    lastOut = block[kBlock - 1];
  }
  filterPixels<premultiplied>(px + i, count - i, f);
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
  const Filter& f = filter();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + r.left();
    if (premultiplied) {
      filterRow<true>(row, r.width(), f);
    } else {
      filterRow<false>(row, r.width(), f);
    }
  }
}

QColor darkFiltered(const QColor& colour) {
  std::uint32_t px = colour.rgba();
  filterPixels<false>(&px, 1, filter());
  return QColor::fromRgba(px);
}

}  // namespace plenk
