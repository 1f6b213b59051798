#pragma once
// The borderless field text is typed into where it is drawn. It opens over
// the element the store names as being edited, in that element's font, size
// and colour, follows the camera while open, and writes the typed text back
// on every change and once more, for good, when it loses the focus. The
// painter leaves the edited text out meanwhile, so only the field shows it.

#include <QPointer>
#include <QTextEdit>
#include <optional>
#include <string>

#include "editor/canvas/text/TextEditRules.h"
#include "platform/base/Subscription.h"

namespace plenk {

class SceneStore;
class ThemeStore;
struct SceneState;

class InPlaceTextField : public QTextEdit {
  Q_OBJECT
 public:
  InPlaceTextField(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);
  ~InPlaceTextField() override;

  // Where the focus goes when the field lets go of it (Escape, Enter or Tab
  // on a mind node): the drawing surface, so its keys work at once.
  void setFocusHome(QWidget* home);

  bool isOpen() const { return open_; }
  const std::string& elementId() const { return id_; }
  std::optional<TextEditKind> kind() const { return open_ ? std::optional(kind_) : std::nullopt; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void sync(const SceneState& before, const SceneState& after);
  void open(const Element& element, TextEditKind kind);
  // Hides the field without writing anything.
  void close();
  // Writes the text back for good and closes, as losing the focus does.
  void commit();
  void leave();
  void place();
  void typed();
  void keepWithinLimit();
  void applyLineHeight();

  SceneStore& store_;
  Subscription subscription_;
  QPointer<QWidget> focusHome_;
  std::string id_;
  TextEditKind kind_ = TextEditKind::Label;
  bool open_ = false;
  const ThemeStore& theme_;
  // Set while the field's own text is being set or cut, which is no typing.
  bool settingText_ = false;
  int placements_ = 0;
  double lineHeight_ = 0;
};

}  // namespace plenk
