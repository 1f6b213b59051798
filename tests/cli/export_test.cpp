// plenk-cli export never writes its picture over the document it reads, nor
// over any diagram or library, however the output is spelled.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliFixture.h"
#include "cli/ExportCommand.h"

namespace plenk {
namespace {

namespace fs = std::filesystem;

const std::string kDocument = R"({"type":"plenk","version":1,"diagramType":"freestyle",)"
                               R"("elements":[{"id":"a","type":"rectangle","width":10,"height":10}]})";

class ExportCli : public testing::CliFixture {
 protected:
  ExportCli() : CliFixture(runExportCli) {}

  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ExportCli, RefusesToWriteOverItsInputOrAnyDocument) {
  // The input is named so that only its identity, not its extension, can
  // show that the output is the same file.
  const std::string input = write("diagram.json", kDocument);
  const std::string other = write("other.plenk", kDocument);
  fs::create_directories(dir_ / "sub");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);

  struct Case {
    const char* name;
    std::string in, out;
    const char* message;
  };
  std::vector<Case> cases = {
      {"the same path", input, input, "replace the document it is made from"},
      {"relative against absolute", input, "diagram.json", "replace the document it is made from"},
      {"with ./", "diagram.json", "./diagram.json", "replace the document it is made from"},
      {"through ..", input, "sub/../diagram.json", "replace the document it is made from"},
      {"a diagram", input, "new.plenk", "would replace a Plenk document or library"},
      {"a library in another case", input, "Shapes.PlenkLib", "would replace a Plenk document or library"},
      {"a diagram as Windows stores a trailing dot", input, "new.plenk.", "would replace a Plenk document or library"},
      {"a diagram's stream on Windows", input, "other.plenk::$DATA", "would replace a Plenk document or library"},
  };
  std::error_code noLinks;
  fs::create_symlink(input, dir_ / "link.png", noLinks);
  if (!noLinks) fs::create_symlink(other, dir_ / "doc.png", noLinks);
  if (!noLinks) {
    cases.push_back({"a link to the input", input, "link.png", "replace the document it is made from"});
    cases.push_back({"the input through a link", "link.png", input, "replace the document it is made from"});
    cases.push_back({"a link to another diagram", input, "doc.png", "would replace a Plenk document or library"});
  }
  std::error_code noHardLinks;
  fs::create_hard_link(input, dir_ / "hard.png", noHardLinks);
  if (!noHardLinks) cases.push_back({"a second name of the input", input, "hard.png", "replace the document"});

  for (const Case& c : cases) {
    EXPECT_EQ(run({c.in, c.out}), 2) << c.name;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
    EXPECT_EQ(read(input), kDocument) << c.name;
    EXPECT_EQ(read(other), kDocument) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "new.plenk"));
  EXPECT_FALSE(fs::exists(dir_ / "new.plenk."));
  fs::current_path(cwd);
}

}  // namespace
}  // namespace plenk
