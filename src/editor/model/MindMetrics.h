#pragma once
// Metrics of mind-map nodes: the keyword's font size and displayed text, the
// node's box size and the shade of its branch colour. The painter, the text
// editor, the geometry and the mind-map commands all size nodes with these.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "editor/model/Element.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"

namespace plenk {

struct MindFont {
  std::string_view label;
  std::string_view fontFamily;
};
// The fonts offered for mind-map nodes, in menu order.
inline constexpr std::array<MindFont, 5> kMindFonts = {{
    {"Hand", kDefaultFontFamily},
    {"Script", "\"Caveat\", cursive"},
    {"Fancy", "\"Pacifico\", cursive"},
    {"Comic", "\"Bangers\", \"Impact\", cursive"},
    {"Clean", kFontPresets[1].fontFamily},
}};

inline constexpr double kMindDefaultFontSize = 20;
inline constexpr std::string_view kMindDefaultBranchColor = "#1971c2";

// The node's level (`mindLevel`); missing or wrong-typed reads as 0.
double mindLevel(const Element& node) noexcept;
// The size the keyword is drawn and edited in, from the base `fontSize` and the level.
double mindFontSize(const Element& node) noexcept;
// The keyword as shown: trimmed, upper case on main branches (level 1).
std::string mindDisplayText(const Element& node);
// The same, shared: a very long keyword is worked out once per record and
// handed out without copying.
std::shared_ptr<const std::string> sharedMindDisplayText(const Element& node);
// The node's box: one line of the displayed text (or a placeholder word when
// empty) plus inner margins.
BoxSize mindNodeSize(const Element& node);
// At least the node's box, and at least the box its keyword is given when
// sized unshaped, from its characters' advances (a keyword too small to read
// on screen is drawn so): each line measured by the measurer's bound.
BoxSize mindNodeSizeBound(const Element& node);
// A colour lightened towards white by t in [0, 1]; texts that are not a colour
// of at least six hexadecimal digits come back unchanged.
std::string tintColor(std::string_view colour, double t);
// The keyword and ribbon colour of a branch node, lighter with every level below 1.
std::string branchShade(const Element& node);

}  // namespace plenk
