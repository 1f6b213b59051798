#pragma once
// Dialogs that are never shown: views under measurement need them to exist,
// and every question they would ask is answered "cancelled".

#include "editor/workspace/NativeDialogs.h"

namespace plenk::bench {

class NoDialogs : public NativeDialogs {
 public:
  void chooseFolder(PathChosen done) override { done(std::nullopt); }
  void openFile(const std::optional<std::string>&, const std::vector<FileFilter>&, PathChosen done) override {
    done(std::nullopt);
  }
  void saveFile(const std::string&, const std::vector<FileFilter>&, PathChosen done) override { done(std::nullopt); }
  void message(const std::string&) override {}
};

}  // namespace plenk::bench
