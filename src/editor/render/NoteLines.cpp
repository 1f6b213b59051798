/*
 * Keeps wrapText's lines for each distinct measurer, width, size, family and text in a
 * cost-bounded cache, so a note unchanged between paints is wrapped only once.
 */
#include "editor/render/NoteLines.h"

#include <cstdint>
#include <utility>

#include "editor/model/TextMetrics.h"

namespace plenk {
namespace {

// Wrapped notes kept across paints: a note's lines cost about their length.
constexpr std::size_t kNoteLinesBudget = 1'000'000;

}  // namespace

NoteLines::NoteLines() : lines_(kNoteLinesBudget) {}

const std::vector<std::string>& NoteLines::wrapped(std::string_view text, double width, double size,
                                                   std::string_view family, const TextMeasurer& measurer) {
  const TextMeasurer* measuredBy = &measurer;
  key_.assign(reinterpret_cast<const char*>(&measuredBy), sizeof measuredBy);
  key_.append(reinterpret_cast<const char*>(&width), sizeof width);
  key_.append(reinterpret_cast<const char*>(&size), sizeof size);
  // The family's length goes before it so that family "ab" with text "c" and family "a" with text
  // "bc" give different keys.
  const auto familyLength = static_cast<std::uint32_t>(family.size());
  key_.append(reinterpret_cast<const char*>(&familyLength), sizeof familyLength);
  key_.append(family);
  key_.append(text);
  return lines_.findOrAdd(key_, [&] {
    std::vector<std::string> lines = wrapText(text, width, size, family, measurer);
    // The cost is 16, plus 2 per line and a sixteenth of its bytes: two 40-byte lines cost 16 + 4
    // + 4 = 24.
    std::size_t cost = 16;
    for (const std::string& line : lines) cost += 2 + line.size() / 16;
    return std::pair(std::move(lines), cost);
  });
}

}  // namespace plenk
