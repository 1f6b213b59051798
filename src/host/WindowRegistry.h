#pragma once
// The host's windows by label ("main", later "presentation"). A window that
// has been destroyed drops out on its own.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

namespace plenk {

inline const QString kMainWindowLabel = QStringLiteral("main");
inline const QString kPresentationWindowLabel = QStringLiteral("presentation");

class WindowRegistry {
 public:
  void add(const QString& label, QWidget* window) { windows_[label] = window; }
  // The live window with that label, or null.
  QWidget* find(const QString& label) const {
    const auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.data();
  }

 private:
  std::map<QString, QPointer<QWidget>> windows_;
};

}  // namespace plenk
