/*
 * Checks the workspace tree command and the scanner that finds a document's diagram kind without
 * reading it in full. The tree tests build real folders with TempFolder, call
 * HostCommands::readWorkspaceTree and inspect the JSON nodes: order, keys, skipped names, links,
 * pipes, locked folders and many documents read at once. The scanner tests compare scanDiagramType
 * with kindByFullReader, which validates UTF-8 and parses the whole text. They run first over a
 * hand-made table of tricky texts, then over thousands of random documents and mutations of them.
 * In every case the full reader's answer is the expected one.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TempFolder.h"
#include "host/DiagramTypeScanner.h"
#include "host/HostCommands.h"
#include "host/PathText.h"
#include "host/PendingOpen.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace plenk {
namespace {

using test::TempFolder;
using Kind = std::optional<std::string>;

// What the tree must show for a document's text: read it as UTF-8, parse the
// whole of it, and take a top-level diagramType that is a string. The scanner
// has to agree with this on every text.
Kind kindByFullReader(std::string_view text) {
  // An invalid byte sequence anywhere means no kind, not only one inside the kind. In the table, a
  // Latin-1 byte far from the kind gives none.
  if (!isValidUtf8(text)) return std::nullopt;
  // A syntax error anywhere, even after the kind, also gives none, such as a trailing comma in a
  // later array.
  const auto document = parseJson(text);
  if (!document || !document->isObject()) return std::nullopt;
  // Read from the parsed object. With duplicate keys this is whichever value the parser kept, and
  // the table shows the later one wins.
  const Json& type = (*document)["diagramType"];
  // A null, number, list or object value, or a missing key, gives no kind. An empty text is still
  // a kind.
  if (!type.isString()) return std::nullopt;
  return type.asString();
}

// Tree-reading helpers over a fresh temporary workspace for each test.
class WorkspaceTree : public ::testing::Test {
 protected:
  Json tree(const std::string& path) {
    // A failed read counts as a test failure and yields an empty Json, so the rest of the test
    // runs on rather than stopping.
    auto result = commands.readWorkspaceTree(path);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    return result.ok() ? *result : Json();
  }
  // Names of a node's children, in the order the tree lists them.
  static std::vector<std::string> childNames(const Json& node) {
    std::vector<std::string> names;
    for (const Json& child : node["children"].asArray()) names.push_back(child["name"].asString());
    return names;
  }
  static const Json& child(const Json& node, const std::string& name) {
    for (const Json& c : node["children"].asArray()) {
      if (c["name"].asString() == name) return c;
    }
    // Returns a reference to the shared null value, since a reference to a local would dangle.
    return Json::null();
  }

  TempFolder ws;
  PendingOpen pending;
  // Declared after pending, which it is built from: members are initialised in declaration order.
  HostCommands commands{pending};
};

// Expected order: folders first, then files, each sorted without regard to case. The folders
// .cache, .git, node_modules, target and dist are left out, but Target and DIST stay, so that
// match keeps case. notes.txt is dropped, while the hidden document and the library stay.
TEST_F(WorkspaceTree, ListsFoldersThenDocumentsAndSkipsTheRest) {
  ws.write("b.plenk", "{}");
  ws.write("A.PLENK", "{}");
  ws.write("notes.txt", "");
  for (const char* folder : {"zeta", ".cache", "node_modules", "Alpha", "target", "dist", "Target",
                             "DIST", ".git"}) {
    ws.mkdir(folder);
  }
  ws.write(".hidden.plenk", "{}");
  ws.write("shapes.plenklib", "{}");
  const Json root = tree(ws.text());
  EXPECT_EQ(childNames(root), (std::vector<std::string>{"Alpha", "DIST", "Target", "zeta",
                                                        ".hidden.plenk", "A.PLENK", "b.plenk",
                                                        "shapes.plenklib"}));
}

// A document's keys come as name, path, is_dir, diagram_type, and a folder has name, path and
// is_dir in that order besides its children. The root is named after the last part of its path and
// keeps the path as given.
TEST_F(WorkspaceTree, NodesCarryTheirKeysInOrder) {
  ws.write("docs/plan.plenk", R"({"type":"plenk","diagramType":"flowchart"})");
  ws.write("lib.plenklib", R"({"diagramType":"er"})");
  const Json root = tree(ws.text());
  EXPECT_EQ(root["name"].asString(), ws.root().filename().string());
  EXPECT_EQ(root["path"].asString(), ws.text());
  const Json& docs = child(root, "docs");
  const Json& plan = docs["children"][0];
  EXPECT_EQ(writeJson(plan, JsonStyle::Compact),
            R"({"name":"plan.plenk","path":")" + ws.text("docs/plan.plenk") +
                R"(","is_dir":false,"diagram_type":"flowchart"})");
  EXPECT_EQ(writeJson(docs.without("children"), JsonStyle::Compact),
            R"({"name":"docs","path":")" + ws.text("docs") + R"(","is_dir":true})");
  // A library never carries a kind, even when its text names one.
  EXPECT_EQ(child(root, "lib.plenklib").find("diagram_type"), nullptr);
}

// Bad text never drops a document from the list; the size check shows all five are there, each
// without diagram_type.
TEST_F(WorkspaceTree, UnreadableDocumentsStayListedWithoutKind) {
  const std::pair<const char*, const char*> files[] = {
      {"brace.plenk", "{"},
      {"array.plenk", R"(["diagramType"])"},
      {"number.plenk", R"({"diagramType": 3})"},
      {"latin1.plenk", "{\"diagramType\":\"caf\xE9\"}"},
      {"empty.plenk", ""},
  };
  for (const auto& [name, content] : files) ws.write(name, content);
  const Json root = tree(ws.text());
  ASSERT_EQ(root["children"].size(), std::size(files));
  for (const Json& node : root["children"].asArray()) {
    EXPECT_EQ(node.find("diagram_type"), nullptr) << node["name"].asString();
  }
}

TEST_F(WorkspaceTree, SortIsCaseInsensitiveByteOrderAndStable) {
  for (const char* name : {"b.plenk", "B.plenk.plenk", "a.plenk", "\xC3\x89t\xC3\xA9.plenk", "Zed.plenk"}) {
    ws.write(name, "{}");
  }
  const auto names = childNames(tree(ws.text()));
  // "b.plenk" is a prefix of "b.plenk.plenk" after lower-casing; É lower-cases
  // to é, whose UTF-8 bytes sort after every ASCII letter.
  EXPECT_EQ(names, (std::vector<std::string>{"a.plenk", "b.plenk", "B.plenk.plenk", "Zed.plenk",
                                             "\xC3\x89t\xC3\xA9.plenk"}));
}

// A trailing slash on the root stays in its path but not in its name. Children are joined to the
// path without doubling the slash: root + "/" gives root + "/sub".
TEST_F(WorkspaceTree, ChildPathsJoinTheRootAsReceived) {
  ws.write("sub/x.plenk", "{}");
  const Json root = tree(ws.text() + "/");
  EXPECT_EQ(root["path"].asString(), ws.text() + "/");
  EXPECT_EQ(root["name"].asString(), ws.root().filename().string());
  EXPECT_EQ(root["children"][0]["path"].asString(), ws.text() + "/sub");
}

// An empty folder still carries a children key, holding an empty array.
TEST_F(WorkspaceTree, EmptyFoldersAreListedWithEmptyChildren) {
  ws.mkdir("empty");
  const Json root = tree(ws.text());
  const Json& empty = root["children"][0];
  ASSERT_NE(empty.find("children"), nullptr);
  EXPECT_TRUE(empty["children"].isArray());
  EXPECT_EQ(empty["children"].size(), 0u);
}

TEST_F(WorkspaceTree, LinksAreNeverFollowed) {
  ws.write("real/in.plenk", "{}");
  ws.write("doc.plenk", "{}");
  // The error-code form lets a refusal skip the test instead of throwing.
  std::error_code error;
  std::filesystem::create_directory_symlink(ws / "real", ws / "linked", error);
  if (error) GTEST_SKIP() << "links cannot be created here";
  std::filesystem::create_symlink(ws / "doc.plenk", ws / "link.plenk");
  // Neither the folder link nor the file link is listed.
  EXPECT_EQ(childNames(tree(ws.text())), (std::vector<std::string>{"real", "doc.plenk"}));
}

TEST_F(WorkspaceTree, RootMustBeAFolder) {
  ws.write("file.plenk", "{}");
  // A file, a missing path and the empty path all fail with the same message, ending in the path
  // as given.
  for (const std::string& path : {ws.text("file.plenk"), ws.text("missing"), std::string()}) {
    const auto result = commands.readWorkspaceTree(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Not a directory: " + path);
  }
}

TEST_F(WorkspaceTree, UnlistableSubfolderShowsEmpty) {
  ws.write("locked/in.plenk", "{}");
  // With every permission removed the folder should not be listable; the probe below checks
  // whether that holds for this user.
  std::filesystem::permissions(ws / "locked", std::filesystem::perms::none);
  std::error_code probe;
  // The comma operator builds the iterator only for its error. If listing still worked, the test
  // could show nothing and is skipped.
  if (std::filesystem::directory_iterator(ws / "locked", probe), !probe) {
    GTEST_SKIP() << "folder permissions are not enforced for this user";
  }
  const Json root = tree(ws.text());
  // The locked folder is still listed, with no children, and the whole read still succeeds.
  const Json& locked = root["children"][0];
  EXPECT_EQ(locked["name"].asString(), "locked");
  EXPECT_EQ(locked["children"].size(), 0u);
}

TEST_F(WorkspaceTree, ManyDocumentsKeepTheirKindsAndPlaces) {
  // Enough documents that several threads share the reading; every node must
  // still carry the kind of its own file.
  std::map<std::string, Kind> expected;  // path -> kind
  // The last kind holds non-ASCII text and escaped quotes, so it only matches when escapes are
  // decoded.
  const char* kinds[] = {"flowchart", "er", "object", "mindmap", "caf\xC3\xA9 \\\"map\\\""};
  // Shapes cycle through a plain kind, a kind after a nested one, none, a syntax error, a
  // duplicate and a byte-order mark. Index 10, for example, writes p3/s1/d10.plenk in shape 4,
  // {"diagramType":"er","diagramType":"flowchart"}, whose later value wins, so its expected kind
  // is flowchart.
  for (int i = 0; i < 300; ++i) {
    const std::string relative =
        "p" + std::to_string(i % 7) + "/s" + std::to_string(i % 3) + "/d" + std::to_string(i) + ".plenk";
    const std::string kind = std::string("\"") + kinds[i % 5] + "\"";
    std::string text;
    switch (i % 6) {
      case 0: text = R"({"type":"plenk","diagramType":)" + kind + R"(,"elements":[{"x":1}]})"; break;
      case 1: text = R"({"elements":[{"diagramType":"er"}],"diagramType":)" + kind + "}"; break;
      case 2: text = R"({"type":"plenk","elements":[]})"; break;
      case 3: text = R"({"diagramType":)" + kind + R"(,"elements":[1,]})"; break;
      case 4: text = R"({"diagramType":"er","diagramType":)" + kind + "}"; break;
      case 5: text = "\xEF\xBB\xBF{\"diagramType\":" + kind + "}"; break;
    }
    ws.write(relative, text);
    // The expected kind comes from the full reader, keyed by the path its node must report.
    expected[ws.text(relative)] = kindByFullReader(text);
  }
  const Json root = tree(ws.text());
  std::size_t seen = 0;
  // The lambda recurses through self, since it cannot name itself. Folders are walked, and each
  // file is counted and checked against the kind stored for its own path.
  const auto visit = [&](const auto& self, const Json& node) -> void {
    if (node["is_dir"].asBool()) {
      for (const Json& child : node["children"].asArray()) self(self, child);
      return;
    }
    ++seen;
    const Json* kind = node.find("diagram_type");
    EXPECT_EQ(kind ? Kind(kind->asString()) : Kind(), expected[node["path"].asString()]) << node["path"].asString();
  };
  visit(visit, root);
  // Every written document was visited, so none went missing from the tree.
  EXPECT_EQ(seen, expected.size());
}

#ifndef _WIN32
// A FIFO named like a document: it must show up by name, but its kind is never looked up.
TEST_F(WorkspaceTree, APipeNamedLikeADocumentIsListedButNeverRead) {
  ws.write("doc.plenk", R"({"diagramType":"er"})");
  if (::mkfifo((ws / "pipe.plenk").c_str(), 0600) != 0) GTEST_SKIP() << "pipes cannot be made here";
  const Json root = tree(ws.text());  // would block for ever if the pipe were opened
  EXPECT_EQ(childNames(root), (std::vector<std::string>{"doc.plenk", "pipe.plenk"}));
  EXPECT_EQ(child(root, "doc.plenk")["diagram_type"].asString(), "er");
  EXPECT_EQ(child(root, "pipe.plenk").find("diagram_type"), nullptr);
}
#endif

// Nested arrays inside the top-level object: levels counts the object too.
std::string nestedTo(int levels) {
  // nestedTo(3) gives {"diagramType":"er","deep":[[]]}, where the object plus two arrays make
  // three levels. So nestedTo(kJsonMaxDepth) is the deepest text the full reader accepts, and one
  // level more is refused.
  return R"({"diagramType":"er","deep":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

TEST(DiagramTypeScan, AgreesWithTheFullReaderOnTrickyTexts) {
  // A pretty-printed document with nested arrays, escapes and an exponent, also cut short below to
  // make truncated texts.
  const std::string document = R"({
  "type": "plenk",
  "version": 1,
  "diagramType": "flowchart",
  "elements": [
    {
      "id": "a1",
      "points": [
        [
          0,
          -12.5e-3
        ]
      ],
      "label": "Gr\u00fc\u00dfe \"quoted\""
    }
  ],
  "appState": {
    "viewBackgroundColor": "#ffffff"
  }
})";
  struct Case {
    const char* name;
    std::string text;
    Kind kind;
  };
  const Case cases[] = {
      {"written by this program", document, "flowchart"},
      {"last", R"({"type":"plenk","elements":[{"diagramType":"er"}],"diagramType":"mindmap"})", "mindmap"},
      {"missing", R"({"type":"plenk","elements":[]})", std::nullopt},
      {"empty object", "{}", std::nullopt},
      {"only inside elements", R"({"elements":[{"diagramType":"er"}],"appState":{"diagramType":"er"}})", std::nullopt},
      {"a number", R"({"diagramType":3})", std::nullopt},
      {"null", R"({"diagramType":null})", std::nullopt},
      {"an object", R"({"diagramType":{"diagramType":"er"}})", std::nullopt},
      {"a list", R"({"diagramType":["er"]})", std::nullopt},
      {"an empty text", R"({"diagramType":""})", ""},
      {"unknown kind", R"({"diagramType":"whiteboard"})", "whiteboard"},
      {"escapes in the value", R"({"diagramType":"a\"b\\c\/d\n\t\u00e9\u0000"})",
       std::string("a\"b\\c/d\n\t\xC3\xA9\0", 12)},
      {"surrogate pair", R"({"diagramType":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {"lone surrogate", R"({"diagramType":"\ud800x"})", "\xEF\xBF\xBDx"},
      {"plain non-ASCII", "{\"diagramType\":\"caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x98\x80\"}",
       "caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x98\x80"},
      {"escaped key", R"({"diagram\u0054ype":"er"})", "er"},
      {"longer key", R"({"diagramTypes":"er"})", std::nullopt},
      {"other case key", R"({"diagramtype":"er"})", std::nullopt},
      {"duplicate, later text wins", R"({"diagramType":"er","diagramType":"object"})", "object"},
      {"duplicate, later null wins", R"({"diagramType":"er","x":1,"diagramType":null})", std::nullopt},
      {"duplicate, later text after a number", R"({"diagramType":1,"diagramType":"er"})", "er"},
      {"duplicate through an escape", R"({"diagramType":"er","diagram\u0054ype":"mindmap"})", "mindmap"},
      {"white space everywhere", " \n\t\r{ \"diagramType\" \t:\r\n\"er\" , \"a\" : [ 1 , { } , [ ] ] }\n ", "er"},
      {"byte-order mark", "\xEF\xBB\xBF{\"diagramType\":\"er\"}", "er"},
      {"byte-order mark after white space", " \xEF\xBB\xBF{\"diagramType\":\"er\"}", std::nullopt},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"diagramType\":\"er\"}", std::nullopt},
      {"form feed is no white space", "{\"diagramType\":\"er\"}\f", std::nullopt},
      {"truncated in the middle", document.substr(0, document.size() / 2), std::nullopt},
      {"truncated before the last brace", document.substr(0, document.size() - 1), std::nullopt},
      {"a lone brace", "{", std::nullopt},
      {"cut after the kind", R"({"diagramType":"er")", std::nullopt},
      {"cut after a comma", R"({"diagramType":"er",)", std::nullopt},
      {"cut inside an escape", R"({"diagramType":"er\u00)", std::nullopt},
      {"invalid after the kind", R"({"diagramType":"er","elements":[1,]})", std::nullopt},
      {"trailing comma in object", R"({"diagramType":"er",})", std::nullopt},
      {"second value after the root", R"({"diagramType":"er"}{})", std::nullopt},
      {"text after the root", R"({"diagramType":"er"} x)", std::nullopt},
      {"NUL after the root", std::string("{\"diagramType\":\"er\"}\0", 21), std::nullopt},
      {"empty text", "", std::nullopt},
      {"only white space", " \n ", std::nullopt},
      {"a list at the top", R"(["diagramType","er"])", std::nullopt},
      {"a text at the top", R"("er")", std::nullopt},
      {"null at the top", "null", std::nullopt},
      {"unquoted key", R"({diagramType:"er"})", std::nullopt},
      {"single quotes", R"({'diagramType':'er'})", std::nullopt},
      {"missing colon", R"({"diagramType" "er"})", std::nullopt},
      {"missing comma", R"({"diagramType":"er" "a":1})", std::nullopt},
      {"raw tab in a text", "{\"diagramType\":\"e\tr\"}", std::nullopt},
      {"raw line break in a key", "{\"a\nb\":1,\"diagramType\":\"er\"}", std::nullopt},
      {"unknown escape", R"({"diagramType":"er","a":"\x"})", std::nullopt},
      {"bad hex digit", R"({"diagramType":"er","a":"\u12G4"})", std::nullopt},
      {"Latin-1 byte in the kind", "{\"diagramType\":\"caf\xE9\"}", std::nullopt},
      {"Latin-1 byte far from the kind", "{\"diagramType\":\"er\",\"a\":[\"caf\xE9\"]}", std::nullopt},
      {"overlong form", "{\"diagramType\":\"er\",\"a\":\"\xC0\xAF\"}", std::nullopt},
      {"encoded surrogate", "{\"diagramType\":\"er\",\"a\":\"\xED\xA0\x80\"}", std::nullopt},
      {"beyond U+10FFFF", "{\"diagramType\":\"er\",\"a\":\"\xF4\x90\x80\x80\"}", std::nullopt},
      {"character cut by the quote", "{\"diagramType\":\"er\",\"a\":\"\xE6\x9D\"}", std::nullopt},
      {"non-ASCII outside texts", "{\"diagramType\":\"er\",\"a\":\xC3\xA9}", std::nullopt},
      {"number forms", R"({"a":[-0,0.5,1e400,-1E-400,12.75e+3,9007199254740993],"diagramType":"er"})", "er"},
      {"colon after a long number", R"({"diagramType":"er","a":[1234567890123:4]})", std::nullopt},
      {"letter after a long number", R"({"diagramType":"er","a":[-0.12345678901e12345678x]})", std::nullopt},
      {"leading zero", R"({"diagramType":"er","a":01})", std::nullopt},
      {"bare point", R"({"diagramType":"er","a":1.})", std::nullopt},
      {"no integer part", R"({"diagramType":"er","a":.5})", std::nullopt},
      {"lone minus", R"({"diagramType":"er","a":-})", std::nullopt},
      {"empty exponent", R"({"diagramType":"er","a":1e+})", std::nullopt},
      {"plus sign", R"({"diagramType":"er","a":+1})", std::nullopt},
      {"not a number", R"({"diagramType":"er","a":NaN})", std::nullopt},
      {"literals", R"({"a":[true,false,null],"diagramType":"er"})", "er"},
      {"short literal", R"({"diagramType":"er","a":nul})", std::nullopt},
      {"capital literal", R"({"diagramType":"er","a":True})", std::nullopt},
      {"literal run on", R"({"diagramType":"er","a":truex})", std::nullopt},
      {"nested as deep as allowed", nestedTo(kJsonMaxDepth), "er"},
      {"nested too deep", nestedTo(kJsonMaxDepth + 1), std::nullopt},
  };
  for (const Case& c : cases) {
    // The table states what the full reader gives, and the scan must agree.
    EXPECT_EQ(kindByFullReader(c.text), c.kind) << c.name;
    // Checking both catches a wrong row in the table as well as a wrong scan.
    EXPECT_EQ(scanDiagramType(c.text), c.kind) << c.name;
  }
}

// Random JSON documents in the shapes of real ones, with the kind anywhere,
// repeated, nested or of another type, for mutation into near-misses.
class RandomDocuments {
 public:
  // Seeded, so the same documents come up on every run.
  explicit RandomDocuments(unsigned seed) : rng_(seed) {}

  // Builds an object with "type" three times in four and up to two random members. Up to two
  // diagramType members go at random places, each a text four times in five and otherwise any
  // value. Then comes an elements array, and the object is written pretty or compact, with a
  // byte-order mark one time in eight.
  std::string next() {
    JsonObject members;
    if (pick(4) != 0) members.push_back({"type", Json("plenk")});
    for (int i = pick(3); i > 0; --i) members.push_back({kKeys[pick(std::size(kKeys))], value(1)});
    for (int i = pick(3); i > 0; --i) {
      // The position runs from 0 to the size, so the kind can also land after every other member.
      members.insert(members.begin() + pick(static_cast<int>(members.size()) + 1),
                     {"diagramType", pick(5) ? Json(kTexts[pick(std::size(kTexts))]) : value(1)});
    }
    JsonArray elements;
    for (int i = pick(5); i > 0; --i) elements.push_back(value(2));
    members.push_back({"elements", Json(std::move(elements))});
    std::string text = writeJson(Json(std::move(members)), pick(2) ? JsonStyle::Pretty : JsonStyle::Compact);
    if (pick(8) == 0) text.insert(0, "\xEF\xBB\xBF");
    return text;
  }

  // One to three edits of the kinds that break or bend a text.
  std::string mutate(std::string text) {
    for (int edits = 1 + pick(3); edits > 0; --edits) {
      // An empty text would make pick(0) take a modulo by zero, so its only position is 0.
      const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(text.size())));
      switch (pick(6)) {
        // erase and substr stop at the end of the text, so a count past it is harmless.
        case 0: text.erase(at, 1 + pick(4)); break;
        case 1: text.insert(at, kSnippets[pick(std::size(kSnippets))]); break;
        case 2:
          // Replaces one byte with any byte value, including invalid UTF-8 and control bytes.
          if (!text.empty()) text[at] = static_cast<char>(pick(256));
          break;
        // Truncates at the chosen position, giving texts cut anywhere.
        case 3: text.resize(at); break;
        case 4: {
          // from may equal the size, which copies nothing.
          const auto from = static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1));
          text.insert(at, text.substr(from, 1 + pick(12)));
          break;
        }
        // Inserts a whole diagramType member; it may land inside a string or key and only bend the
        // text, or make a valid duplicate.
        case 5: text.insert(at, R"("diagramType":")" + std::string(kTexts[pick(std::size(kTexts))]) + "\","); break;
      }
    }
    return text;
  }

 private:
  static constexpr const char* kKeys[] = {"version", "appState", "diagramType", "x", "label", "a\"b", "", "\xC3\xBC"};
  static constexpr const char* kTexts[] = {"flowchart", "er",          "",          "caf\xC3\xA9",
                                           "a\"b\\c",   "\xF0\x9F\x98\x80", "line\nbreak", "tab\there"};
  static constexpr const char* kSnippets[] = {
      "{", "}", "[", "]", ",", ":", "\"", "\\", "\\u", "\\ud83d", "\\u00e9", "\xC3", "\xA9", "\xFF", "\xEF\xBB\xBF", " ",
      "\t", "\n", "\r", "\f", "0", "-", "e", ".", "1e400", "true", "nul", "\x1f", "\"diagramType\"", "null", "[[[[",
  };

  // Takes the generator's output modulo n, so n must not be zero.
  int pick(std::size_t n) { return static_cast<int>(rng_() % n); }
  // Lets callers pass an int count as well as the size_t from std::size.
  int pick(int n) { return pick(static_cast<std::size_t>(n)); }

  Json value(int depth) {
    // Below depth 5 all seven shapes can come up; from 5 on only null, booleans, numbers and
    // texts, so nesting stops there.
    switch (pick(depth < 5 ? 7 : 5)) {
      case 0: return Json();
      case 1: return Json(pick(2) == 0);
      case 2: {
        static const double numbers[] = {0, -1, 12.5, -0.001, 1e21, 3.25e-7, 9007199254740993.0, 1e300};
        return Json(numbers[pick(std::size(numbers))]);
      }
      case 3:
      case 4: return Json(kTexts[pick(std::size(kTexts))]);
      case 5: {
        JsonArray items;
        for (int i = pick(5); i > 0; --i) items.push_back(value(depth + 1));
        return Json(std::move(items));
      }
      default: {
        JsonObject members;
        for (int i = pick(5); i > 0; --i) members.push_back({kKeys[pick(std::size(kKeys))], value(depth + 1)});
        return Json(std::move(members));
      }
    }
  }

  std::mt19937 rng_;
};

TEST(DiagramTypeScan, AgreesWithTheFullReaderOnMutatedDocuments) {
  RandomDocuments documents(20240611u);
  int withKind = 0;
  int withoutKind = 0;
  // 3000 documents, each checked as written and in five mutations: 18000 texts in all.
  for (int i = 0; i < 3000; ++i) {
    const std::string original = documents.next();
    for (int m = 0; m < 6; ++m) {
      // Each mutation starts from the original, not from the previous mutation.
      const std::string text = m == 0 ? original : documents.mutate(original);
      const Kind expected = kindByFullReader(text);
      // ASSERT, so the first disagreement stops the test and prints its text.
      ASSERT_EQ(scanDiagramType(text), expected) << "text: " << text;
      // The conditional picks which counter to bump.
      ++(expected ? withKind : withoutKind);
    }
  }
  // Both answers must have come up often, or the comparison proved little.
  EXPECT_GT(withKind, 1000);
  EXPECT_GT(withoutKind, 1000);
}

}  // namespace
}  // namespace plenk
