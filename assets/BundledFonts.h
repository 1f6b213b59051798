#pragma once
// The font families compiled into the program. They are registered with Qt's
// font database once, before the first window shows, so every text is drawn
// and measured in its real font from the first paint on.

#include <QStringList>
#include <cstdint>

namespace plenk {

struct BundledFontFile {
  const char* family;    // the family name inside the font file
  const char* resource;  // path in the resource system
  bool bold;
};

// Every bundled font file, regular before bold within a family.
const QList<BundledFontFile>& bundledFontFiles();

// The six bundled family names, in the order the style menus list them.
QStringList bundledFontFamilies();

// Adds every bundled font to the application's font database. Needs a
// QGuiApplication; calling it again does nothing. Returns the resource paths
// that could not be loaded (empty when all went well). The licence of each
// family travels with it in the resources, next to its fonts (":/fonts/<Stem>-OFL.txt").
QStringList registerBundledFonts();
// Counts the registrations made so far: what fonts resolve to may change
// when it does.
std::uint64_t bundledFontRegistrations();

}  // namespace plenk
