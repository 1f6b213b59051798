#pragma once
// What the system clipboard (or a drop) offers to paste, in the order we take
// it: Plenk elements, else a picture (PNG, JPEG, GIF, WebP, any picture a
// program put there, or a picture file copied in a file manager), else plain
// text. A picture larger than the picture decoder's allocation cap, or text
// over kLargestPastedText, is refused with a message for the user.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

#include "editor/model/ElementList.h"

class QMimeData;

namespace plenk {

inline constexpr qsizetype kLargestPastedText = 1 << 20;

struct PasteContent {
  enum class Kind { nothing, elements, picture, text, refused };
  Kind kind = Kind::nothing;
  ElementList elements;   // elements
  QByteArray bytes;       // picture: the encoded file
  QString mediaType;      // picture
  std::string text;       // text (UTF-8), or the message of a refusal
};

PasteContent readPasteContent(const QMimeData& mime);

// The local files a drop or a file manager's copy names, in order.
QStringList localFilesOf(const QMimeData& mime);

// Why a picture of these encoded bytes may not be placed (too large to
// decode), or the empty text when it may.
std::string pictureRefusal(const QByteArray& bytes);

}  // namespace plenk
