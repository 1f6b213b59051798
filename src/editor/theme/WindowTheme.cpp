// The theme applied to a top-level window: its palette, so native controls
// follow, and on Windows the colour of the frame the system draws.

#include <QWidget>

#include "editor/theme/ThemeStore.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <dwmapi.h>
#endif

namespace plenk {

namespace {

#ifdef _WIN32
// The immersive dark mode attribute: 20 since Windows 10 20H1, 19 on the
// builds before it. Older systems know neither and keep their light frame.
constexpr DWORD kImmersiveDarkMode = 20;
constexpr DWORD kImmersiveDarkModeBefore20H1 = 19;

void setFrameDark(QWidget& window, bool dark) {
  const HWND handle = reinterpret_cast<HWND>(window.winId());
  const BOOL value = dark ? TRUE : FALSE;
  if (FAILED(DwmSetWindowAttribute(handle, kImmersiveDarkMode, &value, sizeof(value)))) {
    DwmSetWindowAttribute(handle, kImmersiveDarkModeBefore20H1, &value, sizeof(value));
  }
}
#endif

}  // namespace

QPalette windowPalette(ThemeName theme) {
  const Palette& c = paletteFor(theme);
  QPalette p;
  p.setColor(QPalette::Window, c.background);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.panel);
  p.setColor(QPalette::AlternateBase, c.panel2);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::BrightText, c.text);
  p.setColor(QPalette::Button, c.panel);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::ToolTipBase, c.panel);
  p.setColor(QPalette::ToolTipText, c.text);
  p.setColor(QPalette::PlaceholderText, c.muted);
  p.setColor(QPalette::Highlight, c.accentSoft);
  p.setColor(QPalette::HighlightedText, c.accentSoftInk);
  p.setColor(QPalette::Link, c.text);
  p.setColor(QPalette::LinkVisited, c.text);
  p.setColor(QPalette::Light, c.panel);
  p.setColor(QPalette::Midlight, c.panel2);
  p.setColor(QPalette::Mid, c.border);
  p.setColor(QPalette::Dark, c.border);
  p.setColor(QPalette::Shadow, c.muted);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, c.muted);
  }
  return p;
}

void applyThemeToWindow(QWidget& window, ThemeName theme) {
  QWidget& top = *window.window();
  top.setPalette(windowPalette(theme));
#ifdef _WIN32
  setFrameDark(top, theme == ThemeName::dark);
#endif
}

}  // namespace plenk
