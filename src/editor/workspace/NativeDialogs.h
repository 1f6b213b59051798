#pragma once
// The system's own dialogs: folder and file choosers and the message box.
// Behind an interface so the stores and commands are tested without windows.
// Each answer arrives through a callback (nothing when the user cancels).

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace plenk {

struct FileFilter {
  std::string name;                     // "Plenk diagram"
  std::vector<std::string> extensions;  // {"plenk"}
};

using PathChosen = std::function<void(const std::optional<std::string>& path)>;

class NativeDialogs {
 public:
  virtual ~NativeDialogs() = default;
  // A single folder.
  virtual void chooseFolder(PathChosen done) = 0;
  // A single existing file (no folders), starting in startDir when given.
  virtual void openFile(const std::optional<std::string>& startDir, const std::vector<FileFilter>& filters,
                        PathChosen done) = 0;
  // A path to save to, suggesting suggestedPath. The path ends in the first
  // filter's first extension (added when the typed name has another or
  // none), and an existing file is only answered after the user agreed to
  // replace it.
  virtual void saveFile(const std::string& suggestedPath, const std::vector<FileFilter>& filters,
                        PathChosen done) = 0;
  // A message with an OK button.
  virtual void message(const std::string& text) = 0;
};

// path with `extension` appended unless it already ends in "." + extension,
// in any letter case.
std::string withExtension(std::string path, const std::string& extension);

// The dialogs of the platform, parented to `parent`'s window.
class QtNativeDialogs : public NativeDialogs {
 public:
  explicit QtNativeDialogs(QWidget* parent) : parent_(parent) {}
  void chooseFolder(PathChosen done) override;
  void openFile(const std::optional<std::string>& startDir, const std::vector<FileFilter>& filters,
                PathChosen done) override;
  void saveFile(const std::string& suggestedPath, const std::vector<FileFilter>& filters,
                PathChosen done) override;
  void message(const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace plenk
