#pragma once
// The editor page every window loads: it picks the view the window shows.

#include <QString>
#include <QStringList>

#include "host/Page.h"

class QWidget;

namespace plenk {

enum class EditorView { main, presentation };

// The presentation view belongs to the window labelled "presentation", and to
// any window started with --view=presentation; every other window edits.
EditorView chooseEditorView(const QString& windowLabel, const QStringList& arguments);

// The page factory the host calls for each window it opens.
QWidget* createEditorPage(const PageContext& context);

}  // namespace plenk
