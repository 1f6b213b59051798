#pragma once
// The frame every panel along the canvas area's right edge shares: a fixed
// width, the full height of the area, a header with the panel's title (and
// optionally a close button), and a scrolling body of captioned groups.
// Pointer input over the panel stays with it, never the canvas below.

#include <QString>
#include <string_view>
#include <QWidget>

#include "editor/widgets/FloatingPanel.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace plenk {

inline constexpr int kPropertiesPanelWidth = 272;
inline constexpr int kValidationPanelWidth = 260;

// A small flat button showing a glyph ("✕", "+"), named by its tooltip.
QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent);

// Puts text into a field unless it already shows it, so the echo of the
// user's own keystroke leaves the caret where it is.
void showFieldText(QLineEdit* field, const QString& text);

// UTF-8 text of the model as a QString.
QString fromUtf8(std::string_view text);

class SidePanel : public FloatingPanel {
  Q_OBJECT
 public:
  SidePanel(const ThemeStore& theme, int width, const QString& title, QWidget* parent);

  // Puts the panel at the right edge of `area` (in the parent's
  // coordinates), as high as the area.
  void placeIn(const QRect& area);

  QString title() const;
  QLabel* titleLabel() const { return title_; }

 protected:
  void setTitle(const QString& title);
  // A "✕" button at the header's right end.
  QToolButton* addCloseButton(const QString& tooltip);
  // The body's column of groups, below the header.
  QVBoxLayout* body() const { return body_; }
  // A group: a caption in small bold muted text above its content, with an
  // optional small button at the caption's right end.
  QWidget* addGroup(const QString& caption, QWidget* content, QWidget* captionButton = nullptr);
  // Panels with colours of their own beyond the style sheet repaint them in
  // themeChanged, calling this first.
  void themeChanged() override;

 private:
  QLabel* title_ = nullptr;
  QWidget* header_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* body_ = nullptr;
};

}  // namespace plenk
