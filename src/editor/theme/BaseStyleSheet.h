#pragma once
// The look every window starts from: the theme's palette and a style sheet
// for tooltips, menus, text fields, buttons (`kind` "primary" or "danger" for
// the main and the destructive answer), scroll bars, message boxes and labels.

#include <QString>

#include "editor/theme/Palette.h"

class QApplication;

namespace plenk {

QString baseStyleSheet(const Palette& palette);

// Gives the whole application the theme: its palette, then the base style
// sheet. Both go on the application, not on a window: once a style sheet is
// set anywhere, Qt stops handing a window's palette down to the widgets in
// it, so only the application's palette reaches every widget, popup and
// message box. Call it at start and on every change of the shown theme.
void applyThemeToApplication(QApplication& app, ThemeName theme);

// Lets popup menus show their rounded corners where the window system
// composes see-through windows (Windows); elsewhere the corners stay square
// in the panel colour. Call once, after the application is made.
void roundPopupCorners(QApplication& app);

}  // namespace plenk
