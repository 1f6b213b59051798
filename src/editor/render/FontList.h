#pragma once
// Font lists as stored in a diagram's `fontFamily` field, written the way style
// sheets write them: `"Playpen Sans", "Segoe UI", cursive`. Named families are
// tried in order; generic names (cursive, sans-serif, monospace, ...) become
// Qt style hints for the last-resort fallback.

#include <QFont>
#include <QStringList>
#include <string_view>

#include "editor/model/Style.h"

namespace plenk {

// The "Hand" preset, used wherever a font list is missing or names nothing.
inline constexpr std::string_view kDefaultFontList = kDefaultFontFamily;

struct ParsedFontList {
  QStringList families;                         // named families, in order
  QFont::StyleHint styleHint = QFont::AnyStyle;  // from the first generic name
};

// Splits a font list into its families. Quoted names are taken literally
// (a quoted "serif" is a family called serif); bare names have their inner
// white space collapsed, and the generic names among them set the style hint.
// A list that names nothing yields the default list's families.
ParsedFontList parseFontList(std::string_view fontFamilyList);

// A font for the list at the given pixel size. Its primary family is the first
// listed family the font database knows; the rest follow as fallbacks for
// missing letters. Qt sizes fonts in whole pixels, so the size is rounded and
// kept within a drawable range (a broken size never reaches the font engine).
QFont fontFromList(std::string_view fontFamilyList, double pixelSize, bool bold);

// Font lists are resolved against the font database once and remembered;
// whoever adds fonts to the database afterwards calls this so lists resolve anew.
void forgetResolvedFontLists();

}  // namespace plenk
