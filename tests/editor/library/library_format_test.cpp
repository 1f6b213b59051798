// The library's text forms: the .plenklib file read and written, the merge
// rule, and the stored list, which must tell when it could not be read in
// full so nothing overwrites it unseen.

#include <gtest/gtest.h>

#include <set>

#include "LibraryRecords.h"
#include "editor/library/LibraryCommands.h"
#include "editor/library/LibraryFormat.h"
#include "platform/json/JsonReader.h"

namespace plenk {
namespace {

using test::assetNamed;
using test::fakeThumbnail;
using test::rectangleAt;

// Wraps the given entry text, or several joined by commas, in a version 1 library named "x".
std::string libraryWithEntry(const std::string& entry) {
  return R"({"type": "plenklib", "version": 1, "name": "x", "assets": [)" + entry + "]}";
}

// One rectangle whose 30 by 40 size is what width and height fall back to when an entry's own
// values are unusable.
constexpr const char* kBox = R"("elements": [{"id": "a", "type": "rectangle", "x": 10, "y": 20, "width": 30, "height": 40}])";

TEST(ParseLibrary, RefusesWhatIsNoLibraryWithItsOwnText) {
  struct Case {
    const char* text;
    const char* error;  // null: the JSON reader's message
  };
  // The first two are invalid JSON. The type must equal "plenklib" exactly (case counts) and the
  // root must be an object; after that, "assets" must be an array, or the refusal is
  // kLibraryWithoutAssets.
  const Case cases[] = {
      {"{\"type\": \"plenklib\", \"assets\": [", nullptr},
      {"", nullptr},
      {R"({"type": "plenk", "version": 1, "elements": []})", kNotALibrary},
      {R"({"type": "PLENKLIB", "assets": []})", kNotALibrary},
      {R"({"assets": []})", kNotALibrary},
      {R"(["plenklib"])", kNotALibrary},
      {R"("plenklib")", kNotALibrary},
      {R"({"type": "plenklib"})", kLibraryWithoutAssets},
      {R"({"type": "plenklib", "assets": {"0": {}}})", kLibraryWithoutAssets},
      {R"({"type": "plenklib", "assets": null})", kLibraryWithoutAssets},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parseLibrary(c.text, fakeThumbnail);
    ASSERT_FALSE(parsed.ok());
    if (c.error) {
      EXPECT_EQ(parsed.error(), c.error);
    } else {
      // Syntax errors pass through with the JSON reader's own text, unchanged.
      EXPECT_EQ(parsed.error(), parseJson(c.text).error());
    }
  }
}

TEST(ParseLibrary, FillsWhatAnEntryLacksAndSkipsEntriesWithoutElements) {
  struct Case {
    std::string entry;
    const char* name;  // null: the entry is skipped
    const char* category;
    const char* thumbnail;
    double width;
    double height;
  };
  const std::string box = kBox;
  // A blank name becomes "Object" and a blank category "General", while non-blank ones keep their
  // spaces. Non-string values also fall back. A missing, empty or non-string thumbnail is painted
  // (one element gives "painted 1"). Numeric width and height are taken as given, even 0, but
  // strings, null or 1e400 (which overflows a double) fall back to the elements' 30 by 40. Entries
  // with no non-empty elements array, or that are not objects, are skipped.
  const Case cases[] = {
      {"{" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"name": "   ", "category": "", )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"name": "  Box  ", "category": " Shapes ", )" + box + "}", "  Box  ", " Shapes ", "painted 1", 30, 40},
      {R"({"name": 5, "category": ["Shapes"], )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"thumbnail": "data:image/png;base64,AAAA", )" + box + "}", "Object", "General",
       "data:image/png;base64,AAAA", 30, 40},
      {R"({"thumbnail": "", )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"thumbnail": 7, )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"width": 7, "height": 0, )" + box + "}", "Object", "General", "painted 1", 7, 0},
      {R"({"width": "7", "height": null, )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"width": 1e400, )" + box + "}", "Object", "General", "painted 1", 30, 40},
      {R"({"name": "Empty", "elements": []})", nullptr, nullptr, nullptr, 0, 0},
      {R"({"name": "Text", "elements": "rectangle"})", nullptr, nullptr, nullptr, 0, 0},
      {R"({"name": "None"})", nullptr, nullptr, nullptr, 0, 0},
      {R"("just text")", nullptr, nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto parsed = parseLibrary(libraryWithEntry(c.entry), fakeThumbnail);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    if (!c.name) {
      EXPECT_TRUE(parsed->empty());
      continue;
    }
    ASSERT_EQ(parsed->size(), 1u);
    const Asset& asset = parsed->front();
    EXPECT_EQ(asset.name, c.name);
    EXPECT_EQ(asset.category, c.category);
    EXPECT_EQ(asset.thumbnail, c.thumbnail);
    EXPECT_EQ(asset.width, c.width);
    EXPECT_EQ(asset.height, c.height);
  }
}

TEST(ParseLibrary, GivesFreshIdsKeepsCoordinatesAndBindingsAndAcceptsAnyVersion) {
  // Version 7 is still read; both assets claim id "same" and both hold an element "box".
  const std::string text = R"({"type": "plenklib", "version": 7, "assets": [
    {"id": "same", "name": "Pair", "elements": [
      {"id": "box", "type": "rectangle", "x": 300, "y": 200, "width": 10, "height": 10},
      {"id": "arrow", "type": "arrow", "x": 0, "y": 0, "points": [[0, 0], [5, 5]],
       "startBinding": {"elementId": "box"}, "endBinding": {"elementId": "elsewhere"}}]},
    {"id": "same", "name": "Pair", "elements": [{"id": "box", "type": "ellipse", "x": 1, "y": 2}]}]})";
  const auto parsed = parseLibrary(text, fakeThumbnail);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ(parsed->size(), 2u);
  std::set<std::string> ids;
  for (const Asset& asset : *parsed) {
    ids.insert(asset.id);
    for (const Element& e : asset.elements) ids.insert(std::string(e.id()));
  }
  // Two assets plus three elements give 5 ids, all distinct, even though the file repeated them.
  EXPECT_EQ(ids.size(), 5u) << "every asset and element has an id of its own";
  EXPECT_FALSE(ids.contains("same") || ids.contains("box") || ids.contains("arrow"));

  const ElementList& pair = (*parsed)[0].elements;
  // Unlike makeAsset, reading a file leaves coordinates where they were: the box stays at 300,
  // 200.
  EXPECT_EQ(pair[0].x(), 300);
  EXPECT_EQ(pair[0].y(), 200);
  // A binding to an element inside the asset follows that element's new id; one to an element not
  // in the asset stays as written.
  EXPECT_EQ(pair[1].get(Field::StartBinding)["elementId"].asString(), pair[0].id());
  EXPECT_EQ(pair[1].get(Field::EndBinding)["elementId"].asString(), "elsewhere");
}

// A large file is read in pieces side by side. Whatever the pieces, the
// answer is the one reading it whole gives: the assets in order, or the same
// refusal and the same syntax message.
TEST(ParseLibrary, ALargeFileReadsInPiecesAsItWouldWhole) {
  // 160 thumbnails of 8000 characters alone give 1,280,000 bytes, past the 1 << 20 = 1,048,576
  // checked below.
  const std::string picture = "data:image/png;base64," + std::string(8000, 'A');
  std::string entries;
  for (int i = 0; i < 160; ++i) {
    if (i > 0) entries += ",\n  ";
    // Names hold escaped quotes and brackets, and categories hold braces, all inside strings, so
    // splitting the text must tell string contents from structure.
    entries += R"({"name": "Box \"quoted\" [)" + std::to_string(i) + R"(]", "category": "G{)" + std::to_string(i % 3) +
               R"(}", )" + kBox + R"(, "thumbnail": ")" + picture + R"("})";
  }
  const std::string good = libraryWithEntry(entries);
  ASSERT_GT(good.size(), std::size_t{1} << 20);
  const Result<std::vector<Asset>> read = parseLibrary(good, fakeThumbnail);
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->size(), 160u);
  for (int i = 0; i < 160; ++i) {
    const Asset& asset = (*read)[static_cast<std::size_t>(i)];
    EXPECT_EQ(asset.name, "Box \"quoted\" [" + std::to_string(i) + "]");
    EXPECT_EQ(asset.category, "G{" + std::to_string(i % 3) + "}");
    EXPECT_EQ(asset.elements[0].x(), 10);
    EXPECT_EQ(asset.thumbnail, picture);
  }
  std::set<std::string> ids;
  for (const Asset& asset : *read) ids.insert(asset.id);
  EXPECT_EQ(ids.size(), 160u);

  // Replaces only the first occurrence; every "from" used below is present in the text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Entry 80's name sits near the middle, so the damage below falls inside the text rather than at
  // an edge.
  const std::string middle = R"("name": "Box \"quoted\" [80]")";
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // null: the reader's message for the whole text
  };
  // Whatever the damage, the refusal must equal what parseJson gives for the whole text; when the
  // type is wrong and the syntax broken as well, the syntax message wins.
  const Case cases[] = {
      {"an entry cut short", replaced(middle + ", \"category\"", middle + ", \"category\": {"), nullptr},
      {"a stray comma at the end", replaced("\"}]}", "\"},]}"), nullptr},
      {"two commas", replaced(",\n  {" + middle, ",,\n  {" + middle), nullptr},
      {"text after the root", good + " []", nullptr},
      {"no library", replaced("\"plenklib\"", "\"plenk\""), kNotALibrary},
      {"no library and broken", replaced("\"plenklib\"", "\"plenk\"") + "x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<std::vector<Asset>> refused = parseLibrary(c.text, fakeThumbnail);
    ASSERT_FALSE(refused.ok());
    const Result<Json> whole = parseJson(c.text);
    EXPECT_EQ(refused.error(), c.error ? std::string(c.error) : whole.error());
  }

  // Keys the pieces cannot be sure of leave the file to be read whole.
  const std::string tail = R"(, "thumbnail": ")" + picture + R"("}]})";
  const std::string odd[] = {
      R"({"type": "plenklib", "assets": [], "assets": [{"name": "Second", )" + std::string(kBox) + tail,
      R"({"type": "plenklib", "asse\u0074s": [{"name": "Escaped", )" + std::string(kBox) + tail,
      R"({"type": "plenklib", "assets": "none", "more": [{"name": "Elsewhere", )" + std::string(kBox) + tail,
  };
  for (const std::string& text : odd) {
    std::string padded = text;
    // A megabyte of spaces after the opening brace makes the text large without changing its JSON
    // meaning.
    padded.insert(1, std::string(std::size_t{1} << 20, ' '));
    const Result<Json> whole = parseJson(padded);
    ASSERT_TRUE(whole.ok());
    const Result<std::vector<Asset>> assets = parseLibrary(padded, fakeThumbnail);
    // Checked against the whole-text reading: where that reading's "assets" is not an array the
    // refusal must be kLibraryWithoutAssets, otherwise the counts must match whichever duplicate
    // key the reader kept.
    if (!whole->operator[]("assets").isArray()) {
      EXPECT_EQ(assets.error(), kLibraryWithoutAssets);
      continue;
    }
    ASSERT_TRUE(assets.ok()) << assets.error();
    EXPECT_EQ(assets->size(), whole->operator[]("assets").size());
  }
}

TEST(SerializeLibrary, WritesTheFileLayoutAndReadsBack) {
  const std::vector<Asset> assets = {assetNamed("General", "Box"), assetNamed("Shapes", "Pill")};
  // The name is trimmed to "Projects-library"; the layout is two-space indented, with keys in the
  // order type, version, name, assets.
  const std::string text = serializeLibrary(assets, "  Projects-library ");
  const std::string head =
      "{\n  \"type\": \"plenklib\",\n  \"version\": 1,\n  \"name\": \"Projects-library\",\n"
      "  \"assets\": [\n    {\n      \"id\": \"General/Box\",\n      \"name\": \"Box\",\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\"thumbnail\": \"data:image/png;base64,AAAA\",\n      \"width\": 100,\n      \"height\": 50\n"),
            std::string::npos);
  // A name that is only whitespace is written as kDefaultLibraryName.
  EXPECT_EQ((*parseJson(serializeLibrary(assets, " \t")))["name"].asString(), kDefaultLibraryName);

  const auto back = parseLibrary(text, fakeThumbnail);
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*back)[i].name, assets[i].name);
    EXPECT_EQ((*back)[i].category, assets[i].category);
    EXPECT_EQ((*back)[i].thumbnail, assets[i].thumbnail);
    // Name, category and thumbnail survive the round trip, but ids are always fresh.
    EXPECT_NE((*back)[i].id, assets[i].id);
  }
}

TEST(MakeAsset, MovesTheElementsToTheOriginAndNamesTheAsset) {
  const std::vector<Element> selection = {rectangleAt("a", 300, 200, 50, 40), rectangleAt("b", 400, 260, 20, 20)};
  // The selection's bounds run from (300, 200) to (420, 280), giving a 120 by 80 asset.
  // Subtracting (300, 200) moves b to (100, 60). The name is trimmed, the blank category becomes
  // "General", and the two elements are painted as "painted 2".
  const auto asset = makeAsset("  Box ", "", selection, fakeThumbnail);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->name, "Box");
  EXPECT_EQ(asset->category, "General");
  EXPECT_EQ(asset->width, 120);
  EXPECT_EQ(asset->height, 80);
  EXPECT_EQ(asset->thumbnail, "painted 2");
  ASSERT_EQ(asset->elements.size(), 2u);
  EXPECT_EQ(asset->elements[0].x(), 0);
  EXPECT_EQ(asset->elements[0].y(), 0);
  EXPECT_EQ(asset->elements[1].x(), 100);
  EXPECT_EQ(asset->elements[1].y(), 60);
  EXPECT_NE(asset->elements[0].id(), "a");
  EXPECT_EQ(makeAsset("", "  ", selection, fakeThumbnail)->name, "Object");
  // An empty selection makes no asset at all.
  EXPECT_FALSE(makeAsset("Box", "General", {}, fakeThumbnail));
}

TEST(NewAssets, TakesOnlyTheFirstOfEachGroupAndNameNotInTheLibrary) {
  struct Case {
    const char* what;
    std::vector<Asset> library;
    std::vector<Asset> incoming;
    std::vector<std::string> taken;  // ids
  };
  // Category and name are compared exactly and as two separate parts: "ab" with "" is not "a" with
  // "b". Within one file only the first of each pair is taken, and ids play no part.
  const Case cases[] = {
      {"into an empty library", {}, {assetNamed("General", "Box"), assetNamed("Shapes", "Box")},
       {"General/Box", "Shapes/Box"}},
      {"the same library again", {assetNamed("General", "Box")}, {assetNamed("General", "Box", "other")}, {}},
      {"two of one name in the file", {}, {assetNamed("General", "Box", "first"), assetNamed("General", "Box", "second")},
       {"first"}},
      {"letter case counts", {assetNamed("General", "Box")}, {assetNamed("general", "Box"), assetNamed("General", "box")},
       {"general/Box", "General/box"}},
      {"group and name never run together", {assetNamed("ab", "")}, {assetNamed("a", "b"), assetNamed("", "ab")},
       {"a/b", "/ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> taken;
    for (const Asset& asset : newAssets(c.library, c.incoming)) taken.push_back(asset.id);
    EXPECT_EQ(taken, c.taken);
  }
}

TEST(StoredAssets, ReadBackAsWrittenAndTellWhatCouldNotBeRead) {
  const std::vector<Asset> assets = {assetNamed("General", "Box"), assetNamed("Shapes", "Pill")};
  const std::string stored = serializeStoredAssets(assets);
  EXPECT_EQ(stored.find('\n'), std::string::npos) << "compact";
  const StoredLibrary back = readStoredAssets(stored);
  EXPECT_TRUE(back.complete);
  ASSERT_EQ(back.assets.size(), 2u);
  EXPECT_EQ(back.assets[1].id, "Shapes/Pill");
  EXPECT_EQ(serializeStoredAssets(back.assets), stored);

  struct Case {
    std::string text;
    std::size_t assets;
    bool complete;
  };
  // The entry lacks its closing brace so that cases can add a key before closing it.
  const std::string good = R"({"id":"a","name":"n","category":"c","elements":[],"thumbnail":"","width":0,"height":0)";
  // Any damage marks the list incomplete: text that is not JSON, a root that is not an array, a
  // non-object item, an unknown key, a missing id, a non-array elements value or a non-numeric
  // width. Readable items are still returned, so several incomplete cases keep one asset.
  const Case cases[] = {
      {"[]", 0, true},
      {"[" + good + "}]", 1, true},
      {"not json", 0, false},
      {"[" + good + "}", 0, false},
      {"{}", 0, false},
      {"[" + good + "}, 1, null]", 1, false},
      {"[" + good + R"(,"favourite":true}])", 1, false},
      {R"([{"name":"n","category":"c","elements":[],"thumbnail":"","width":0,"height":0}])", 1, false},
      {R"([{"id":"a","name":"n","category":"c","elements":{},"thumbnail":"","width":0,"height":0}])", 1, false},
      {R"([{"id":"a","name":"n","category":"c","elements":[],"thumbnail":"","width":"0","height":0}])", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StoredLibrary read = readStoredAssets(c.text);
    EXPECT_EQ(read.assets.size(), c.assets);
    EXPECT_EQ(read.complete, c.complete);
    // An asset read without an id still gets one.
    for (const Asset& asset : read.assets) EXPECT_FALSE(asset.id.empty());
  }
}

TEST(LibraryTexts, ExportNamesAndNotices) {
  struct NameCase {
    std::optional<std::string> root;
    const char* fileName;
  };
  // The last path component names the file under either separator style; a root of "/" has none,
  // so the default name is used.
  const NameCase names[] = {
      {std::nullopt, "plenk-library.plenklib"},
      {"/home/ana/Projects", "Projects-library.plenklib"},
      {"C:\\Users\\ana\\Projects", "Projects-library.plenklib"},
      {"/", "plenk-library.plenklib"},
  };
  for (const NameCase& c : names) {
    EXPECT_EQ(libraryExportFileName(c.root), c.fileName);
  }
  // Only the text from the last dot onward is removed; a name with no dot is returned unchanged.
  EXPECT_EQ(withoutLastExtension("Projects-library.plenklib"), "Projects-library");
  EXPECT_EQ(withoutLastExtension("plain"), "plain");

  // Counts of 0, 1 and more each get their own wording; exported notices name only the file, never
  // its folder.
  EXPECT_EQ(importedNotice(0), "No new assets - everything in that library is already here.");
  EXPECT_EQ(importedNotice(1), "Imported 1 asset.");
  EXPECT_EQ(importedNotice(3), "Imported 3 assets.");
  EXPECT_EQ(exportedNotice(1, "/home/ana/shapes.plenklib"), "Exported 1 asset to shapes.plenklib.");
  EXPECT_EQ(exportedNotice(2, "C:\\lib\\shapes.plenklib"), "Exported 2 assets to shapes.plenklib.");
}

}  // namespace
}  // namespace plenk
