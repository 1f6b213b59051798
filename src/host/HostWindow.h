#pragma once
// A top-level host window holding one editor page.

#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

namespace plenk {

// How a host window looks when it is created.
struct WindowConfig {
  QString label;
  QString title;
  QSize innerSize;
  QSize minimumInnerSize;
  // Frameless windows draw their own title bar inside the page.
  bool frameless = false;
};

class HostWindow : public QWidget {
  Q_OBJECT
 public:
  // The window takes ownership of page and fills itself with it. It is not
  // shown yet, and the window system chooses its position.
  HostWindow(const WindowConfig& config, QWidget* page);

  const QString& label() const { return label_; }
  QWidget* page() const { return page_; }

 Q_SIGNALS:
  // The window has accepted a close request. A page that is a CloseGuard is
  // asked first, whoever requested the close (our button, the system's, Alt+F4).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Qt::Edges edgesAt(QPointF position) const;

  QString label_;
  QWidget* page_ = nullptr;
  // The page agreed to close: the next close request goes through.
  bool closeAgreed_ = false;
  bool frameless_ = false;
  bool watchingEdges_ = false;
  bool edgeCursorShown_ = false;
};

// How wide the band along a frameless window's border is that resizes it.
inline constexpr int kResizeBorderWidth = 6;

// The window edges whose resize band holds position (window coordinates).
Qt::Edges resizeEdgesAt(QSize windowSize, QPointF position, int border = kResizeBorderWidth);

// Brings a window forward: restored if minimised, then shown and focused.
void bringToFront(QWidget& window);

}  // namespace plenk
