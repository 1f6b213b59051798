#pragma once
// The validation panel: the findings of the rules of the document's kind,
// a summary line, then errors before warnings. Clicking an entry that names
// an element selects that element alone; the view stays where it is.
//
// Open or closed is the panel's own state for as long as the window runs:
// a document without rules hides the panel but leaves it open, so it comes
// back with the next document that has rules.

#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/panels/SidePanel.h"
#include "platform/base/Subscription.h"

class QLabel;
class QToolButton;

namespace plenk {

class FindingList;
class SceneStore;
struct SceneState;

class ValidationPanel : public SidePanel {
  Q_OBJECT
 public:
  ValidationPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent = nullptr);

  // The document's kind has rules.
  static bool shownFor(const SceneState& state);
  // "✓ All rules pass", or "N errors · M warnings" with the singular for a
  // count of exactly 1.
  static QString summaryFor(const std::vector<ValidationIssue>& findings);

  void setOpen(bool open);
  bool isOpen() const { return open_; }

  // The summary as shown (plain text) and the entries listed.
  QString summary() const;
  QLabel* summaryLabel() const { return summary_; }
  FindingList* list() const { return list_; }
  QToolButton* closeButton() const { return close_; }

 Q_SIGNALS:
  // The user closed the panel with its close button.
  void closed();

 protected:
  void themeChanged() override;

 private:
  void refresh();
  void showFindings(std::vector<ValidationIssue> findings);
  void showSummary();

  SceneStore& store_;
  Subscription subscription_;
  bool open_ = false;
  // The findings were computed for the scene as it is now.
  bool current_ = false;
  std::vector<ValidationIssue> findings_;
  QLabel* summary_ = nullptr;
  FindingList* list_ = nullptr;
  QToolButton* close_ = nullptr;
};

}  // namespace plenk
