#include "editor/render/FontList.h"

#include <cstdint>

#include "assets/BundledFonts.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plenk {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The generic family names of style sheets. Names with no Qt counterpart are
// still generic (never looked up as families) but give no hint.
bool genericStyleHint(const QString& lowerName, QFont::StyleHint& hint) {
  static const std::pair<const char*, QFont::StyleHint> generics[] = {
      {"serif", QFont::Serif},          {"sans-serif", QFont::SansSerif},
      {"monospace", QFont::Monospace},  {"cursive", QFont::Cursive},
      {"fantasy", QFont::Fantasy},      {"system-ui", QFont::System},
      {"ui-serif", QFont::Serif},       {"ui-sans-serif", QFont::SansSerif},
      {"ui-monospace", QFont::Monospace}, {"ui-rounded", QFont::SansSerif},
      {"math", QFont::AnyStyle},        {"emoji", QFont::AnyStyle},
      {"fangsong", QFont::AnyStyle},
  };
  for (const auto& [name, styleHint] : generics) {
    if (lowerName == QLatin1String(name)) {
      hint = styleHint;
      return true;
    }
  }
  return false;
}

// Reads one entry of the list starting at `pos` (just after the previous
// comma) and leaves `pos` after the next comma outside quotes.
void readEntry(std::string_view list, size_t& pos, ParsedFontList& parsed, bool& hintSet) {
  while (pos < list.size() && isSpace(list[pos])) ++pos;
  std::string name;
  bool quoted = false;
  if (pos < list.size() && (list[pos] == '"' || list[pos] == '\'')) {
    quoted = true;
    const char quote = list[pos++];
    while (pos < list.size() && list[pos] != quote) {
      if (list[pos] == '\\' && pos + 1 < list.size()) ++pos;
      name += list[pos++];
    }
    // Whatever follows the closing quote up to the comma is not part of the name.
    while (pos < list.size() && list[pos] != ',') ++pos;
  } else {
    bool pendingSpace = false;
    for (; pos < list.size() && list[pos] != ','; ++pos) {
      if (isSpace(list[pos])) {
        pendingSpace = !name.empty();
      } else {
        if (pendingSpace) name += ' ';
        pendingSpace = false;
        name += list[pos];
      }
    }
  }
  if (pos < list.size()) ++pos;  // the comma

  const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (family.trimmed().isEmpty()) return;
  QFont::StyleHint hint = QFont::AnyStyle;
  if (!quoted && genericStyleHint(family.toLower(), hint)) {
    if (!hintSet && hint != QFont::AnyStyle) {
      parsed.styleHint = hint;
      hintSet = true;
    }
    return;
  }
  parsed.families.append(family);
}

ParsedFontList parseNonDefault(std::string_view list, bool& namesSomething) {
  ParsedFontList parsed;
  bool hintSet = false;
  size_t pos = 0;
  while (pos < list.size()) readEntry(list, pos, parsed, hintSet);
  namesSomething = !parsed.families.isEmpty() || hintSet;
  return parsed;
}

// Puts the first family the database knows in front; the families after it
// stay as fallbacks for letters it lacks. Families listed before it are
// unknown here and are dropped.
ParsedFontList resolve(ParsedFontList parsed) {
  // The generic name stands for the platform's font of that kind; naming it
  // keeps a list such as `monospace` from landing on the default sans face.
  if (parsed.styleHint != QFont::AnyStyle) {
    QFont probe;
    probe.setStyleHint(parsed.styleHint);
    const QString genericFamily = probe.defaultFamily();
    if (!genericFamily.isEmpty() && !parsed.families.contains(genericFamily, Qt::CaseInsensitive))
      parsed.families.append(genericFamily);
  }
  const auto known = std::find_if(parsed.families.cbegin(), parsed.families.cend(),
                                  [](const QString& family) { return QFontDatabase::hasFamily(family); });
  if (known != parsed.families.cend()) parsed.families = QStringList(known, parsed.families.cend());
  return parsed;
}

struct ResolvedCache {
  std::mutex mutex;
  std::unordered_map<std::string, ParsedFontList> lists;
  // Fonts registered since the lists were resolved may change what they resolve to.
  std::uint64_t registrations = 0;
};

ResolvedCache& resolvedCache() {
  static ResolvedCache cache;
  return cache;
}

// Documents may carry any number of distinct font lists; the cache starts over
// rather than grow without bound.
constexpr size_t kMaxCachedLists = 256;

// Qt takes whole pixel sizes; anything outside this range is not a size a
// diagram can mean and would only upset the font engine.
constexpr double kMinPixelSize = 1;
constexpr double kMaxPixelSize = 16384;

}  // namespace

ParsedFontList parseFontList(std::string_view fontFamilyList) {
  bool namesSomething = false;
  ParsedFontList parsed = parseNonDefault(fontFamilyList, namesSomething);
  if (namesSomething) return parsed;
  return parseNonDefault(kDefaultFontList, namesSomething);
}

QFont fontFromList(std::string_view fontFamilyList, double pixelSize, bool bold) {
  ParsedFontList resolved;
  {
    ResolvedCache& cache = resolvedCache();
    std::lock_guard lock(cache.mutex);
    if (const std::uint64_t now = bundledFontRegistrations(); now != cache.registrations) {
      cache.lists.clear();
      cache.registrations = now;
    }
    std::string key(fontFamilyList);
    auto found = cache.lists.find(key);
    if (found == cache.lists.end()) {
      if (cache.lists.size() >= kMaxCachedLists) cache.lists.clear();
      found = cache.lists.emplace(std::move(key), resolve(parseFontList(fontFamilyList))).first;
    }
    resolved = found->second;
  }

  QFont font;
  if (!resolved.families.isEmpty()) {
    font.setFamily(resolved.families.first());
    font.setFamilies(resolved.families);
  }
  font.setStyleHint(resolved.styleHint);
  const double size = std::isfinite(pixelSize) ? std::clamp(std::round(pixelSize), kMinPixelSize, kMaxPixelSize)
                                               : kMinPixelSize;
  font.setPixelSize(static_cast<int>(size));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

void forgetResolvedFontLists() {
  ResolvedCache& cache = resolvedCache();
  std::lock_guard lock(cache.mutex);
  cache.lists.clear();
}

}  // namespace plenk
