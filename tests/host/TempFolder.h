#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends, plus small helpers to fill and inspect it.

#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/NativeFile.h"

namespace plenk::test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    const auto tag = std::to_string(QRandomGenerator::global()->generate64());
    root_ = fs::temp_directory_path() / ("plenk-host-test-" + tag);
    fs::create_directories(root_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Undo read-only folders first, or removal would fail.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path operator/(const std::string& relative) const { return root_ / relative; }
  // The path as the text the host receives.
  std::string text(const std::string& relative = "") const {
    return relative.empty() ? root_.string() : (root_ / relative).string();
  }

  void write(const std::string& relative, const std::string& content) const {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  void mkdir(const std::string& relative) const { fs::create_directories(root_ / relative); }

  // The whole file, or an empty text when it cannot be read.
  static std::string readFile(const fs::path& path) {
    std::string text;
    if (readWholeFile(path, text)) text.clear();
    return text;
  }
  std::string read(const std::string& relative) const { return readFile(root_ / relative); }

  // Names in a folder, to see that nothing (a temporary file, say) was left.
  std::vector<std::string> names(const std::string& relative = "") const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(root_ / relative)) {
      result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
  }

 private:
  fs::path root_;
};

}  // namespace plenk::test
