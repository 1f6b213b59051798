/*
 * Builds the clipboard forms of one copy off the UI thread and hands them to the system clipboard.
 * ClipboardForms::start gives make() to the global thread pool. Readers reach the forms through
 * take and waitReady, so a form asked for before the pool reaches the job is made on the asking
 * thread instead. One mutex guards the flags and forms, and done_ wakes every waiter once ready_
 * is set. CopiedMimeData lists only the wanted forms; when the clipboard lets it go, it abandons
 * the job and releases the forms on a worker.
 */
#include "editor/canvas/clipboard/ClipboardPayload.h"

#include <QImage>
#include <QThreadPool>
#include <QVariant>

#include "editor/model/Document.h"
#include "editor/render/PngExport.h"

namespace plenk {

namespace {

// Qt's own image type, offered next to image/png so that programs asking for a QImage get the
// decoded PNG.
constexpr const char* kQtImageMime = "application/x-qt-image";

}  // namespace

ClipboardForms::ClipboardForms(ElementList elements, Wanted wanted)
    : elements_(std::move(elements)), wanted_(wanted) {}

std::shared_ptr<ClipboardForms> ClipboardForms::start(ElementList elements, Wanted wanted) {
  auto forms = std::make_shared<ClipboardForms>(std::move(elements), wanted);
  // The lambda holds a shared reference, so the forms live at least until make() returns, whoever
  // else lets go.
  QThreadPool::globalInstance()->start([forms] { forms->make(); });
  return forms;
}

void ClipboardForms::make() {
  {
    std::unique_lock lock(mutex_);
    // Whoever arrives second, pool job or reader, only waits, so the forms are made once.
    if (started_) {
      done_.wait(lock, [&] { return ready_; });
      return;
    }
    started_ = true;
    // An abandoned job sets ready_ with every form left empty, so later readers get empty byte
    // arrays instead of waiting forever.
    if (abandoned_) {
      ready_ = true;
      done_.notify_all();
      return;
    }
  }
  // Rendering runs outside the lock, so ready() and abandon() are not held up by it.
  QByteArray json, png, svg;
  if (wanted_.elements) {
    const std::string text = serializeDocument(elements_, Json("freestyle"), Json("#ffffff"));
    json = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  }
  if (wanted_.png) {
    Result<QImage> picture = renderPngImage(elements_, kCopiedPictureScale, "transparent");
    if (picture) png = encodePng(*picture);
  }
  if (wanted_.svg) {
    Result<QByteArray> picture = renderSvg(elements_, kCopiedPictureScale, "transparent");
    if (picture) svg = std::move(*picture);
  }
  std::lock_guard lock(mutex_);
  json_ = std::move(json);
  png_ = std::move(png);
  svg_ = std::move(svg);
  ready_ = true;
  done_.notify_all();
}

void ClipboardForms::waitReady() {
  bool makeHere = false;
  {
    std::lock_guard lock(mutex_);
    // A job the pool has not reached yet is done here rather than waited for.
    makeHere = !started_ && !ready_;
  }
  if (makeHere) {
    make();
    return;
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return ready_; });
}

template <typename T>
T ClipboardForms::take(const T& form) {
  // The lock is taken again after waiting, so the form is copied under the same mutex make()
  // stored it under.
  waitReady();
  std::lock_guard lock(mutex_);
  return form;
}

QByteArray ClipboardForms::elementsJson() { return take(json_); }
QByteArray ClipboardForms::png() { return take(png_); }
QByteArray ClipboardForms::svg() { return take(svg_); }
QImage ClipboardForms::image() {
  const QByteArray bytes = png();
  // An empty PNG, from a failed render or an abandoned job, gives a null image.
  return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG");
}

bool ClipboardForms::ready() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

void ClipboardForms::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
}

CopiedMimeData::CopiedMimeData(std::shared_ptr<ClipboardForms> forms) : forms_(std::move(forms)) {}

CopiedMimeData::~CopiedMimeData() {
  // Replaced on the clipboard: forms nobody has asked for yet are not made.
  forms_->abandon();
  // The forms of a large copy hold a picture of many megabytes; handing its
  // memory back to the system takes tens of milliseconds, so the next copy's
  // key press does not wait for it: the last holder lets go on a worker.
  QThreadPool::globalInstance()->start([forms = std::move(forms_)]() mutable { forms.reset(); });
}

QStringList CopiedMimeData::formats() const {
  QStringList list;
  const ClipboardForms::Wanted& wanted = forms_->wanted();
  if (wanted.elements) list << QString::fromLatin1(kPlenkElementsMime);
  if (wanted.png) list << QString::fromLatin1(kPngMime) << QString::fromLatin1(kQtImageMime);
  if (wanted.svg) list << QString::fromLatin1(kSvgMime);
  return list;
}

bool CopiedMimeData::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

QVariant CopiedMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  (void)type;
  const ClipboardForms::Wanted& wanted = forms_->wanted();
  if (wanted.elements && mimeType == QLatin1String(kPlenkElementsMime)) return forms_->elementsJson();
  if (wanted.png && mimeType == QLatin1String(kPngMime)) return forms_->png();
  if (wanted.png && mimeType == QLatin1String(kQtImageMime)) {
    const QImage image = forms_->image();
    return image.isNull() ? QVariant() : QVariant(image);
  }
  if (wanted.svg && mimeType == QLatin1String(kSvgMime)) return forms_->svg();
  return {};
}

}  // namespace plenk
