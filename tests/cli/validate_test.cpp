/*
 * Checks `plenk-cli validate` through the shared CLI fixture bound to `runValidateCli`. Plain
 * output gives one line per issue, grouped by file in argument order, then a summary line. The
 * status is 0 with only warnings, 1 with any error, and 2 when a file cannot be checked or the
 * arguments are wrong. `--json` gives one entry per file instead. Document text shown in plain
 * output is escaped and shortened, while JSON keeps it whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliFixture.h"
#include "cli/TerminalText.h"
#include "cli/ValidateCommand.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

// Pieces are pasted in unescaped, so callers pass valid JSON fragments. kind becomes diagramType
// and notation becomes appState.erNotation.
std::string document(const std::string& kind, const std::string& elements, const std::string& notation = "crowsfoot") {
  return R"({"type":"plenk","version":1,"diagramType":")" + kind + R"(","elements":[)" + elements +
         R"(],"appState":{"erNotation":")" + notation + R"("}})";
}

// One process with no arrows: four errors, two of them about the process.
const std::string kLoneProcess = R"({"id":"p1","type":"rectangle","label":"Load"})";
// A main branch without a keyword under an unnamed central idea: two warnings.
const std::string kQuietMap =
    R"({"id":"c","type":"mindNode","mindLevel":0,"text":""},)"
    R"({"id":"b","type":"mindNode","mindLevel":1,"mindParent":"c","text":""})";

class ValidateCli : public testing::CliFixture {
 protected:
  ValidateCli() : CliFixture(runValidateCli) {}
};

// Expected totals: the lone process gives 4 errors, the map gives 2 warnings, and the
// Chen-notation ER diamond without a label (shown as "?") gives 1 error. That makes 5 errors and 2
// warnings in 3 files.
TEST_F(ValidateCli, PlainOutputListsErrorsFirstThenSums) {
  const std::string flow = write("flow.plenk", document("flowchart", kLoneProcess));
  const std::string map = write("map.plenk", document("mindmap", kQuietMap));
  const std::string er = write("er.plenk", document("er", R"({"id":"d","type":"diamond"},{"id":"r","type":"rectangle"})", "chen"));
  EXPECT_EQ(run({flow, map, er}), 1);
  EXPECT_EQ(out_.str(),
            flow + ": error: Missing a Start terminal (no incoming, at least one outgoing)\n" +
            flow + ": error: Missing an End terminal (no outgoing, at least one incoming)\n" +
            flow + ": error: Process \"Load\" has no incoming arrow [p1]\n" +
            flow + ": error: Process \"Load\" must have exactly 1 outgoing arrow (has 0) [p1]\n" +
            map + ": warning: Give the central idea an image or a keyword [c]\n" +
            map + ": warning: Branch has no keyword [b]\n" +
            er + ": error: Relationship \"?\" should connect at least two entities [d]\n" +
            "5 errors, 2 warnings in 3 files\n");
  EXPECT_TRUE(err_.str().empty());
}

TEST_F(ValidateCli, ExitStatus) {
  struct Case {
    const char* name;
    std::vector<std::string> documents;
    int status;
    const char* summary;
  };
  // The only ER warning comes from the empty ER file, so the summary uses the singular "1
  // warning". The clean flowchart has two stadiums joined by one arrow bound at both ends, one
  // serving as the start and one as the end.
  const Case cases[] = {
      {"warnings only pass", {document("mindmap", kQuietMap)}, 0, "0 errors, 2 warnings in 1 file\n"},
      {"freestyle has no rules", {document("freestyle", kLoneProcess)}, 0, "0 errors, 0 warnings in 1 file\n"},
      {"an unknown kind has no rules", {document("sketch", kLoneProcess)}, 0, "0 errors, 0 warnings in 1 file\n"},
      {"an empty ER diagram only warns", {document("freestyle", ""), document("er", "")}, 0,
       "0 errors, 1 warning in 2 files\n"},
      {"a clean flowchart",
       {document("flowchart", R"({"id":"s","type":"stadium"},{"id":"e","type":"stadium"},)"
                              R"({"id":"a","type":"arrow","startBinding":{"elementId":"s"},"endBinding":{"elementId":"e"}})")},
       0, "0 errors, 0 warnings in 1 file\n"},
      {"an error anywhere fails", {document("mindmap", kQuietMap), document("flowchart", kLoneProcess)}, 1, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.documents.size(); ++i) {
      // Every case writes d0.plenk, d1.plenk and so on, overwriting the previous case's files.
      paths.push_back(write("d" + std::to_string(i) + ".plenk", c.documents[i]));
    }
    EXPECT_EQ(run(paths), c.status) << c.name;
    if (c.summary) {
      const std::string text = out_.str();
      // Takes the last line. The search for '\n' starts at size−2 to skip the trailing newline.
      // For "a\nsum\n" (size 6) it finds index 1, and substr(2) is "sum\n". With only one line,
      // npos+1 wraps to 0 and the whole text is compared.
      EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), c.summary) << c.name;
    }
  }
}

TEST_F(ValidateCli, UnreadableFilesAreReportedAndTheOthersStillChecked) {
  const std::string flow = write("flow.plenk", document("flowchart", kLoneProcess));
  const std::string broken = write("broken.plenk", "{\"type\":\"plenk\",");
  const std::string library = write("lib.plenklib", R"({"type":"plenklib","version":1,"name":"x","assets":[]})");
  const std::string missing = (dir_ / "missing.plenk").string();
  const std::string map = write("map.plenk", document("mindmap", kQuietMap));

  // The truncated file, the missing file and the library (type plenklib) are each reported on
  // standard error. The map is still checked, and the summary counts only it and adds "3 files
  // could not be checked".
  EXPECT_EQ(run({broken, map, missing, library}), 2);
  EXPECT_NE(err_.str().find(broken + ": "), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("Failed to read " + missing + ": "), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find(library + ": Not a valid .plenk document"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), map + ": warning: Give the central idea an image or a keyword [c]\n" + map +
                            ": warning: Branch has no keyword [b]\n0 errors, 2 warnings in 1 file; 3 files could "
                            "not be checked\n");

  // A failure outranks errors in the files that could be read.
  EXPECT_EQ(run({flow, missing}), 2);
  // Even with the unreadable file first, the JSON array is still written to standard output and
  // opens with a file entry. The 18 characters are exactly "[", a newline, two spaces, "{", a
  // newline, four spaces and "\"file\": ".
  EXPECT_EQ(run({"--json", missing, flow}), 2);
  EXPECT_EQ(out_.str().substr(0, 18), "[\n  {\n    \"file\": ");
}

// `--json` may stand among the file names. The map file has no version or appState, and its only
// branch names a parent "c" that does not exist, so it gets two errors. JSON issues carry
// elementId separately, null for whole-document issues, instead of the "[id]" suffix used in plain
// output.
TEST_F(ValidateCli, JsonHasOneEntryPerFileInTheOrderGiven) {
  const std::string flow = write("flow.plenk", document("flowchart", kLoneProcess));
  const std::string free = write("free.plenk", document("freestyle", kLoneProcess));
  const std::string map = write("map.plenk", R"({"type":"plenk","diagramType":"mindmap","elements":[)" +
                                                 std::string(R"({"id":"b","type":"mindNode","mindLevel":1,)"
                                                             R"("mindParent":"c","text":"a \"quoted\"\nword"})") +
                                                 "]}");
  EXPECT_EQ(run({free, "--json", map, flow}), 1);
  // Escapes backslashes and quotes the way JSON does, so paths holding backslashes compare
  // correctly.
  auto quote = [](const std::string& s) {
    std::string q = "\"";
    for (char c : s) q += (c == '\\' || c == '"') ? std::string("\\") + c : std::string(1, c);
    return q + "\"";
  };
  EXPECT_EQ(out_.str(),
            "[\n"
            "  {\n    \"file\": " + quote(free) + ",\n    \"diagramType\": \"freestyle\",\n    \"issues\": []\n  },\n"
            "  {\n    \"file\": " + quote(map) + ",\n    \"diagramType\": \"mindmap\",\n    \"issues\": [\n"
            "      {\n        \"severity\": \"error\",\n        \"message\": \"Add a central idea (the map's centre)\",\n"
            "        \"elementId\": null\n      },\n"
            "      {\n        \"severity\": \"error\",\n        \"message\": \"Branch is not connected to the map\",\n"
            "        \"elementId\": \"b\"\n      }\n    ]\n  },\n"
            "  {\n    \"file\": " + quote(flow) + ",\n    \"diagramType\": \"flowchart\",\n    \"issues\": [\n"
            "      {\n        \"severity\": \"error\",\n"
            "        \"message\": \"Missing a Start terminal (no incoming, at least one outgoing)\",\n"
            "        \"elementId\": null\n      },\n"
            "      {\n        \"severity\": \"error\",\n"
            "        \"message\": \"Missing an End terminal (no outgoing, at least one incoming)\",\n"
            "        \"elementId\": null\n      },\n"
            "      {\n        \"severity\": \"error\",\n        \"message\": \"Process \\\"Load\\\" has no incoming arrow\",\n"
            "        \"elementId\": \"p1\"\n      },\n"
            "      {\n        \"severity\": \"error\",\n"
            "        \"message\": \"Process \\\"Load\\\" must have exactly 1 outgoing arrow (has 0)\",\n"
            "        \"elementId\": \"p1\"\n      }\n    ]\n  }\n]\n");
  EXPECT_TRUE(err_.str().empty());
}

TEST_F(ValidateCli, KeywordsWithLineBreaksStayOnOneLine) {
  const std::string map = write("map.plenk", document("mindmap", R"({"id":"c","type":"mindNode","text":"Plan"},)"
                                                                 R"({"id":"b","type":"mindNode","mindLevel":1,)"
                                                                 R"("mindParent":"c","text":"a very long keyword\r\nthat wraps"})"));
  // The CR LF inside the keyword is shown as two spaces. A warning alone still exits 0.
  EXPECT_EQ(run({map}), 0);
  EXPECT_EQ(out_.str(), map + ": warning: Keyword \"a very long keyword  that wraps\" is longer than 20 characters [b]\n"
                              "0 errors, 1 warning in 1 file\n");
}

TEST_F(ValidateCli, DocumentTextCannotActOnTheTerminal) {
  // A branch whose id and keyword would retitle and clear the terminal, and
  // a keyword of ten million characters.
  const std::string hostile = R"(\u001b]0;owned\u0007\u001b[2J\u0000\u009b\u202e)";
  const std::string huge(10'000'000, 'k');
  const std::string map = write("map.plenk", document("mindmap", R"({"id":"c","type":"mindNode","text":"Plan"},)"
                                                                 R"({"id":"b)" + hostile + R"(","type":"mindNode",)"
                                                                 R"("mindLevel":1,"mindParent":"c","text":"keyword )" +
                                                                     hostile + R"("},)"
                                                                 R"({"id":"h","type":"mindNode","mindLevel":1,)"
                                                                 R"("mindParent":"c","text":")" + huge + R"("})"));
  EXPECT_EQ(run({map}), 0);
  const std::string shown = R"(\x1B]0;owned\x07\x1B[2J\x00\u009B\u202E)";
  EXPECT_EQ(out_.str(),
            map + ": warning: Keyword \"keyword " + shown + "\" is longer than 20 characters [b" + shown + "]\n" +
                map + ": warning: Keyword \"" + std::string(kQuotedTextMaxChars, 'k') +
                "…\" is longer than 20 characters [h]\n0 errors, 2 warnings in 1 file\n");

  // JSON keeps every text whole and exact, its controls escaped as JSON does.
  EXPECT_EQ(run({"--json", map}), 0);
  const std::string json = out_.str();
  EXPECT_NE(json.find(R"("message": "Keyword \"keyword \u001b]0;owned\u0007\u001b[2J\u0000)"
                      "\u009b\u202e\\\""),
            std::string::npos)
      << json.substr(0, 600);
  // The huge keyword appears whole in the JSON message.
  EXPECT_NE(json.find("\"" + huge + "\\\" is longer"), std::string::npos);
  EXPECT_EQ(json.find('\x1b'), std::string::npos);
  EXPECT_EQ(json.find('\0'), std::string::npos);
}

// Each bad line exits 2 with the full usage on standard error and nothing on standard output. "-j"
// is not accepted as a short form of --json.
TEST_F(ValidateCli, WrongArgumentsShowTheUsage) {
  const std::string flow = write("flow.plenk", document("flowchart", ""));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--json"}, {"--yaml", flow}, {flow, "-j"}}) {
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err_.str().find("usage: plenk-cli validate FILE... [--json]"), std::string::npos);
    EXPECT_TRUE(out_.str().empty());
  }
  // After "--" every argument is a file, even one that looks like an option.
  write("-flow.plenk", document("freestyle", ""));
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  // Run from dir_ so the relative name resolves there. After "--", "--json" is a file that does
  // not exist, so the status is 2, and the summary counts the one checked file and the one that
  // failed.
  EXPECT_EQ(run({"--", "-flow.plenk", "--json"}), 2);
  fs::current_path(before);
  EXPECT_NE(err_.str().find("Failed to read --json"), std::string::npos);
  EXPECT_EQ(out_.str(), "0 errors, 0 warnings in 1 file; 1 file could not be checked\n");
}

}  // namespace
}  // namespace plenk
