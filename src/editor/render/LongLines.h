#pragma once
// Lines of text too long to shape as one.
//
// Qt's text engine keeps glyph positions in 26.6 fixed point: past about 33
// million pixels of advance they wrap round and glyphs land on top of each
// other, and long before that shaping a whole line costs far more than a
// frame. A long line is therefore cut into pieces of a few hundred bytes,
// after a space where there is one, and each piece is shaped and drawn on its
// own at its offset from the line's start. The offsets (and the line's width)
// are the sums of the characters' advances in the font, which costs a table
// look-up per character instead of shaping; within a piece the glyphs are
// shaped as usual. Only the pieces that reach the painted surface are shaped.
//
// Short lines never come here: they keep their exact shaped widths.

#include <QFont>
#include <cstddef>
#include <string_view>
#include <vector>

namespace plenk {

// Lines longer than this many bytes are laid out in pieces. Long enough that
// any line a person types stays one shaped run; short enough that shaping a
// line whole never stands out in a frame.
inline constexpr std::size_t kLongLineBytes = 1024;
// The length a piece is cut at (a space up to half a piece before it is
// preferred): a few words of screen, cheap to shape, many to a view.
inline constexpr std::size_t kLinePieceBytes = 256;

inline bool isLongLine(std::string_view line) { return line.size() > kLongLineBytes; }

struct LinePiece {
  std::size_t start = 0;   // byte offset in the line
  std::size_t length = 0;  // bytes
  double offset = 0;       // advance from the line's start to the piece's
};

struct LongLineLayout {
  std::vector<LinePiece> pieces;
  double width = 0;  // the sum of every character's advance
};

// The pieces of `line` in `font`, with their offsets. Any thread.
LongLineLayout longLineLayout(std::string_view line, const QFont& font);
// The width longLineLayout gives, without keeping the pieces.
double longLineWidth(std::string_view line, const QFont& font);

}  // namespace plenk
