#include "editor/canvas/text/InPlaceTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "editor/model/MindMapActions.h"
#include "editor/model/SceneStore.h"
#include "editor/model/TextMetrics.h"
#include "editor/render/DarkFilter.h"
#include "editor/render/FontList.h"
#include "editor/render/TextDrawing.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// The field is never narrower than this, so the caret always shows.
constexpr int kMinFieldWidth = 4;
// Room for the caret after the last character of a free text.
constexpr int kCaretRoom = 2;

bool isMindKind(TextEditKind kind) {
  return kind == TextEditKind::CentralIdea || kind == TextEditKind::BranchKeyword;
}

}  // namespace

InPlaceTextField::InPlaceTextField(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : QTextEdit(parent), store_(store), theme_(theme) {
  connect(&theme_, &ThemeStore::changed, this, [this] {
    if (open_) place();
  });
  setObjectName(QStringLiteral("canvasTextField"));
  setAcceptRichText(false);
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setViewportMargins(0, 0, 0, 0);
  setContentsMargins(0, 0, 0, 0);
  document()->setDocumentMargin(0);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  setStyleSheet(QStringLiteral(
      "QTextEdit#canvasTextField { background: transparent; border: none; margin: 0; padding: 0; }"));
  hide();
  connect(this, &QTextEdit::textChanged, this, &InPlaceTextField::typed);
  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) { sync(before, after); });
  // A scene may already name an element being edited.
  const SceneState& now = store_.state();
  if (now.editingId) {
    if (const Element* element = now.elements.find(*now.editingId)) {
      if (const std::optional<TextEditKind> kind = textEditKindOf(*element)) open(*element, *kind);
    }
  }
}

InPlaceTextField::~InPlaceTextField() { subscription_ = Subscription(); }

void InPlaceTextField::setFocusHome(QWidget* home) { focusHome_ = home; }

void InPlaceTextField::sync(const SceneState& before, const SceneState& after) {
  if (open_) {
    const Element* element = after.elements.find(id_);
    const bool stillEditing = after.editingId && *after.editingId == id_;
    // An undo or redo puts back a whole list: what the field holds belongs to
    // the list that went, so the field closes without writing, as it would
    // have been committed before the step was taken back.
    const bool travelled = !after.elements.sameAs(before.elements) &&
                           (after.past.size() < before.past.size() || after.future.size() < before.future.size());
    if (element && stillEditing && !travelled) {
      if (!after.elements.sameAs(before.elements) || !(after.camera == before.camera)) place();
      return;
    }
    if (travelled && element && stillEditing) {
      close();
      store_.setEditingId(std::nullopt);
      return;
    }
    // Something other than the field ended the editing. When only the editing
    // state changed (another tool was chosen), finish as losing the focus
    // would; when the elements changed with it (undo, redo, another document)
    // or the element went, the typed text has no place to go and nothing is written.
    const std::string id = id_;
    const TextEditKind kind = kind_;
    const std::string text = toPlainText().toStdString();
    close();
    if (element && after.elements.sameAs(before.elements)) {
      commitTextEdit(store_, id, kind, text);
    } else if (stillEditing) {
      // The element went: a redo bringing it back must not open the field again.
      store_.setEditingId(std::nullopt);
    }
  }
  if (!open_ && after.editingId && (!before.editingId || *before.editingId != *after.editingId ||
                                    !after.elements.sameAs(before.elements))) {
    if (const Element* element = after.elements.find(*after.editingId)) {
      if (const std::optional<TextEditKind> kind = textEditKindOf(*element)) open(*element, *kind);
    }
  }
}

void InPlaceTextField::open(const Element& element, TextEditKind kind) {
  id_ = std::string(element.id());
  kind_ = kind;
  open_ = true;
  const QString text = QString::fromStdString(initialEditText(element, kind));
  settingText_ = true;
  setPlainText(text);
  settingText_ = false;
  place();
  // Opening is no step the field's undo can take back.
  document()->clearUndoRedoStacks();
  show();
  // The focus comes at once, so keys typed straight after the click that
  // opened the field land in it even when they arrive before the next turn
  // of the event loop; and once more on that turn, in case the rest of the
  // opening event moved it elsewhere.
  const auto takeFocus = [this, id = id_] {
    if (!open_ || id_ != id) return;
    setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
  };
  takeFocus();
  QTimer::singleShot(0, this, takeFocus);
}

void InPlaceTextField::close() {
  if (!open_) return;
  open_ = false;
  const bool hadFocus = hasFocus();
  if (hadFocus && focusHome_) focusHome_->setFocus(Qt::OtherFocusReason);
  hide();
  settingText_ = true;
  clear();
  settingText_ = false;
}

void InPlaceTextField::commit() {
  if (!open_) return;
  const std::string id = id_;
  const TextEditKind kind = kind_;
  const std::string text = toPlainText().toStdString();
  close();
  commitTextEdit(store_, id, kind, text);
}

void InPlaceTextField::leave() {
  // Moving the focus commits (focusOutEvent); without a home to move it to,
  // commit directly.
  if (focusHome_ && hasFocus()) {
    focusHome_->setFocus(Qt::OtherFocusReason);
  } else {
    commit();
  }
  if (open_) commit();
}

void InPlaceTextField::place() {
  ++placements_;
  const Element* element = store_.state().elements.find(id_);
  if (!element) return;
  const TextEditLook look = textEditLook(*element, kind_, store_.state().camera);

  const QFont font = fontFromList(look.fontFamily, look.fontPx, look.bold);
  if (font != this->font()) {
    setFont(font);
    document()->setDefaultFont(font);
  }
  lineHeight_ = std::max(1.0, look.fontPx * kLineHeightFactor);
  applyLineHeight();

  // Each of these lays the whole text out again, even when set to what it
  // already is: on a long text that is most of a keystroke's cost.
  const Qt::Alignment alignment = look.centred ? Qt::AlignHCenter : Qt::AlignLeft;
  const QTextOption::WrapMode wrap = look.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
  const QTextEdit::LineWrapMode lineWrap = look.width > 0 ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
  if (lineWrapMode() != lineWrap) setLineWrapMode(lineWrap);
  if (wordWrapMode() != wrap) setWordWrapMode(wrap);
  if (document()->defaultTextOption().alignment() != alignment) {
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
  }

  QColor colour = kind_ == TextEditKind::BranchKeyword ? colorFromText(look.colour, strokeColorOf(*element))
                                                        : strokeColorOf(*element);
  if (theme_.isDark()) colour = darkFiltered(colour);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, colour);
  QColor placeholder = colour;
  placeholder.setAlphaF(0.45f);
  palette.setColor(QPalette::PlaceholderText, placeholder);
  palette.setColor(QPalette::Base, Qt::transparent);
  setPalette(palette);
  const QString placeholderText = QString::fromStdString(look.placeholder);
  if (placeholderText != this->placeholderText()) setPlaceholderText(placeholderText);

  // Width first: wrapping decides the height.
  int width = 0;
  if (look.width > 0) {
    width = static_cast<int>(std::ceil(look.width));
  } else {
    if (document()->textWidth() >= 0) document()->setTextWidth(-1);
    width = static_cast<int>(std::ceil(document()->idealWidth())) + kCaretRoom;
  }
  width = std::max(width, kMinFieldWidth);
  if (document()->textWidth() != width) document()->setTextWidth(width);
  const double contentHeight = std::max(document()->size().height(), lineHeight_);
  const int height = static_cast<int>(std::ceil(contentHeight));

  // The first line's baseline goes where the painter puts it: lines sit on
  // the em box, its top at the anchor (or, centred, the block's middle there).
  const QFontMetricsF metrics(font);
  const double extent = metrics.ascent() + metrics.descent();
  const double emAscent = extent > 0 ? look.fontPx * metrics.ascent() / extent : look.fontPx;
  const int lines = std::max(1, document()->blockCount());
  double firstEmTop = look.anchorY;
  if (look.centred) firstEmTop = look.anchorY - (lines - 1) * lineHeight_ / 2 - look.fontPx / 2;
  const double painterBaseline = firstEmTop + emAscent;
  double fieldBaseline = metrics.ascent();
  if (const QTextLayout* layout = document()->firstBlock().layout(); layout && layout->lineCount() > 0) {
    const QTextLine first = layout->lineAt(0);
    fieldBaseline = layout->position().y() + first.y() + first.ascent();
  }
  const double left = look.centred ? look.anchorX - width / 2.0 : look.anchorX;
  const double top = painterBaseline - fieldBaseline;
  setGeometry(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), width, height);
  verticalScrollBar()->setValue(0);
}

void InPlaceTextField::applyLineHeight() {
  // Every line is 1.25 font sizes high, as drawn. New lines take their format
  // from the line they are split from, so only a new zoom needs this again.
  const QTextBlockFormat current = document()->firstBlock().blockFormat();
  if (current.lineHeightType() == QTextBlockFormat::FixedHeight && current.lineHeight() == lineHeight_) return;
  const bool was = settingText_;
  settingText_ = true;
  QTextBlockFormat format;
  format.setLineHeight(lineHeight_, QTextBlockFormat::FixedHeight);
  format.setTopMargin(0);
  format.setBottomMargin(0);
  QTextCursor all(document());
  // Part of the last typing step, so the field's own undo never takes the
  // spacing away from the text.
  all.joinPreviousEditBlock();
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
  all.endEditBlock();
  settingText_ = was;
}

void InPlaceTextField::typed() {
  if (settingText_ || !open_) return;
  keepWithinLimit();
  const int placed = placements_;
  writeBackTextEdit(store_, id_, kind_, toPlainText().toStdString());
  // The write-back re-places the field when the element changed; a keystroke
  // that changed nothing in the scene (a trailing space) still changes its size.
  if (open_ && placements_ == placed) place();
}

void InPlaceTextField::keepWithinLimit() {
  if (kind_ != TextEditKind::BranchKeyword) return;
  const QString text = toPlainText();
  const qsizetype end = keywordLength(text);
  if (end == text.size()) return;
  settingText_ = true;
  QTextCursor cut(document());
  cut.setPosition(static_cast<int>(end));
  cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cut.removeSelectedText();
  settingText_ = false;
}

bool InPlaceTextField::event(QEvent* event) {
  // Tab on a mind node adds a child; it never moves the focus along.
  if (event->type() == QEvent::KeyPress && open_ && isMindKind(kind_)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QTextEdit::event(event);
}

void InPlaceTextField::keyPressEvent(QKeyEvent* event) {
  if (!open_) return QTextEdit::keyPressEvent(event);
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    event->accept();
    leave();
    return;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool tab = key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
  if (isMindKind(kind_) && (enter || tab)) {
    event->accept();
    const std::string id = id_;
    const TextEditKind kind = kind_;
    leave();
    if (tab) {
      addChildBranch(store_, id);
    } else if (kind == TextEditKind::BranchKeyword) {
      addSiblingBranch(store_, id);
    }
    return;
  }
  if (isMindKind(kind_) && key == Qt::Key_Backtab) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void InPlaceTextField::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  // Switching to another program or opening a menu keeps the field open: the
  // typing goes on when the user comes back.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  commit();
}

}  // namespace plenk
