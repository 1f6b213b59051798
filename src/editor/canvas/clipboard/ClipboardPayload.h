#pragma once
// What a copy offers the system clipboard: the elements as a Plenk document
// under our own media type (another Plenk window or process pastes them
// exactly), a PNG of them at twice their size and an SVG picture. The
// forms are made on a worker thread as soon as the copy is made, so the copy
// itself costs the UI thread next to nothing; a program that asks for one
// before it is ready waits for it.

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "editor/model/ElementList.h"
#include "editor/render/VectorExport.h"

namespace plenk {

// The media type of copied elements: a .plenk document holding them.
inline constexpr const char* kPlenkElementsMime = "application/vnd.plenk.elements+json";
inline constexpr const char* kPngMime = "image/png";
inline constexpr const char* kSvgMime = "image/svg+xml";
// Pixels per unit of the copied PNG.
inline constexpr double kCopiedPictureScale = 2;

// The forms of one copy, made once on a worker thread.
class ClipboardForms {
 public:
  struct Wanted {
    bool elements = true;
    bool png = true;
    bool svg = true;
  };
  ClipboardForms(ElementList elements, Wanted wanted);

  // Starts making the forms on the thread pool.
  static std::shared_ptr<ClipboardForms> start(ElementList elements, Wanted wanted);

  const Wanted& wanted() const { return wanted_; }
  // Makes the forms here and now, unless already made or being made
  // (then waits for them).
  void make();
  // The forms, waiting for them while they are being made.
  QByteArray elementsJson();
  QByteArray png();
  QByteArray svg();
  // The PNG form decoded: the picture itself is not kept, as it would hold
  // many megabytes for a form programs seldom ask for.
  QImage image();
  bool ready() const;
  // Nobody needs the forms any more: a job not yet started makes nothing.
  void abandon();

 private:
  void waitReady();
  // A copy of one form, once the forms are made.
  template <typename T>
  T take(const T& form);

  const ElementList elements_;
  const Wanted wanted_;
  mutable std::mutex mutex_;
  std::condition_variable done_;
  bool started_ = false;
  bool ready_ = false;
  bool abandoned_ = false;
  QByteArray json_;
  QByteArray png_;
  QByteArray svg_;
};

// The clipboard's view of one copy: lists the forms at once and hands each
// over when a program asks for it.
class CopiedMimeData : public QMimeData {
  Q_OBJECT
 public:
  explicit CopiedMimeData(std::shared_ptr<ClipboardForms> forms);
  ~CopiedMimeData() override;

  bool hasFormat(const QString& mimeType) const override;
  QStringList formats() const override;
  const std::shared_ptr<ClipboardForms>& forms() const { return forms_; }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  std::shared_ptr<ClipboardForms> forms_;
};

}  // namespace plenk
