#include "editor/model/MindMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "editor/model/Style.h"
#include "editor/model/Utf8Text.h"

namespace plenk {

namespace {

// Halves round upwards, as everywhere in sizes and colours.
double roundHalfUp(double v) noexcept { return std::floor(v + 0.5); }

int hexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

double mindLevel(const Element& node) noexcept { return node.number(Field::MindLevel, 0); }

double mindFontSize(const Element& node) noexcept {
  const double base = node.number(Field::FontSize, kMindDefaultFontSize);
  const double level = mindLevel(node);
  if (level == 0) return roundHalfUp(base * 1.6);
  if (level == 1) return roundHalfUp(base * 1.2);
  if (level == 2) return base;
  return std::max(12.0, roundHalfUp(base * 0.82));
}

namespace {

std::string displayTextOf(const Element& node) {
  const std::string_view text = trimSpace(node.string(Field::Text));
  return mindLevel(node) == 1 ? toUpperText(text) : std::string(text);
}

// Keywords longer than this many bytes have their displayed text and box size
// worked out once per record and remembered: sizing one means upper-casing and
// measuring all of it, and bounds, extents, hit tests and every painted tile
// ask again. Keywords people write stay far below it and are simply recomputed.
constexpr std::size_t kRememberedKeywordBytes = 4096;
// How many such nodes are remembered: a document holds few of them.
constexpr std::size_t kRememberedNodes = 8;

struct RememberedNode {
  Element node;  // held, so that its record (the key) outlives the entry
  std::uint64_t measurer = 0;
  std::shared_ptr<const std::string> text;
  std::optional<BoxSize> size;
};

std::mutex rememberedMutex;
std::vector<RememberedNode> remembered;

// Sizes measured by a thread's own measurer are not remembered: they would
// push out the installed measurer's.
bool isLongKeyword(const Element& node) {
  return node.string(Field::Text).size() > kRememberedKeywordBytes && !measuringWithThreadMeasurer();
}

// The remembered entry of a node with a long keyword (made when missing),
// under the lock.
RememberedNode& rememberedFor(const Element& node) {
  const std::uint64_t generation = textMeasurerGeneration();
  for (RememberedNode& r : remembered) {
    if (r.node.sameAs(node)) {
      if (r.measurer != generation) r.size.reset(), r.measurer = generation;
      return r;
    }
  }
  if (remembered.size() >= kRememberedNodes) remembered.erase(remembered.begin());
  remembered.push_back(RememberedNode{node, generation, nullptr, std::nullopt});
  return remembered.back();
}

// The box around a keyword whose text measures `textWidth`.
BoxSize nodeSizeAround(const Element& node, double textWidth) {
  const bool central = mindLevel(node) == 0;
  const double f = mindFontSize(node);
  const double marginX = central ? 18 : 6;
  const double marginY = central ? 18 : 4;
  return {std::ceil(textWidth) + 2 * marginX, std::ceil(f * kLineHeightFactor) + 2 * marginY};
}

// An empty node keeps a size that can still be clicked.
std::string shownOrPlaceholder(const Element& node, std::string text) {
  if (text.empty()) text = mindLevel(node) == 0 ? "Central Idea" : "idea";
  return text;
}

BoxSize computeNodeSize(const Element& node, std::string text) {
  text = shownOrPlaceholder(node, std::move(text));
  const TextSize measured =
      measureText(text, mindFontSize(node), node.string(Field::FontFamily, kDefaultFontFamily));
  return nodeSizeAround(node, measured.width);
}

}  // namespace

std::shared_ptr<const std::string> sharedMindDisplayText(const Element& node) {
  if (!isLongKeyword(node)) return std::make_shared<const std::string>(displayTextOf(node));
  std::lock_guard lock(rememberedMutex);
  RememberedNode& r = rememberedFor(node);
  if (!r.text) r.text = std::make_shared<const std::string>(displayTextOf(node));
  return r.text;
}

std::string mindDisplayText(const Element& node) {
  if (!isLongKeyword(node)) return displayTextOf(node);
  return *sharedMindDisplayText(node);
}

BoxSize mindNodeSize(const Element& node) {
  if (!isLongKeyword(node)) return computeNodeSize(node, displayTextOf(node));
  const std::shared_ptr<const std::string> text = sharedMindDisplayText(node);
  {
    std::lock_guard lock(rememberedMutex);
    if (const std::optional<BoxSize> size = rememberedFor(node).size) return *size;
  }
  // Measured outside the lock: other threads may size other nodes meanwhile.
  const BoxSize size = computeNodeSize(node, *text);
  std::lock_guard lock(rememberedMutex);
  rememberedFor(node).size = size;
  return size;
}

BoxSize mindNodeSizeBound(const Element& node) {
  const BoxSize exact = mindNodeSize(node);
  // A long keyword is always drawn in its exact box, which is remembered:
  // bounding it again would cost a pass over all of it.
  if (isLongKeyword(node)) return exact;
  const std::string text = shownOrPlaceholder(node, displayTextOf(node));
  const BoxSize bound = nodeSizeAround(
      node, measureTextBound(text, mindFontSize(node), node.string(Field::FontFamily, kDefaultFontFamily)).width);
  return {std::max(exact.width, bound.width), std::max(exact.height, bound.height)};
}

std::string tintColor(std::string_view colour, double t) {
  if (colour.size() < 7 || colour[0] != '#') return std::string(colour);
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hexValue(colour[1 + 2 * i]);
    const int lo = hexValue(colour[2 + 2 * i]);
    // Not a colour at all: leave it to whoever draws it to ignore.
    if (hi < 0 || lo < 0) return std::string(colour);
    channels[i] = hi * 16 + lo;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (const int c : channels) {
    const double v = std::clamp(roundHalfUp(c + (255 - c) * t), 0.0, 255.0);
    const int n = std::isnan(v) ? c : static_cast<int>(v);
    out += kDigits[n / 16];
    out += kDigits[n % 16];
  }
  return out;
}

std::string branchShade(const Element& node) {
  const std::string_view colour = node.string(Field::BranchColor, kMindDefaultBranchColor);
  const double level = node.number(Field::MindLevel, 1);
  return tintColor(colour, std::min(0.5, std::max(0.0, (level - 1) * 0.16)));
}

}  // namespace plenk
