/*
 * Runs the rules of the diagram's kind over the scene, and shows the findings as a coloured
 * summary line above a FindingList. A store subscription marks the findings out of date when
 * elements, diagram type or ER notation change. refresh reruns the rules only while the panel is
 * open and its kind has rules. Picking a finding selects its element through the store.
 */
#include "editor/panels/ValidationPanel.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/kinds/Findings.h"
#include "editor/model/SceneStore.h"
#include "editor/panels/FindingList.h"
#include "editor/theme/ThemeStore.h"

namespace plenk {

namespace {

// The colour of a clean result: a green of its own, lighter on dark panels.
const QColor kPassLight(0x2f, 0x9e, 0x44);
const QColor kPassDark(0x51, 0xcf, 0x66);

QString counted(qsizetype count, const char* singular, const char* plural, bool bold) {
  const QString number = QString::number(count);
  return (bold ? QStringLiteral("<b>%1</b>").arg(number) : number) + QLatin1Char(' ') +
         QLatin1String(count == 1 ? singular : plural);
}

QString summaryText(const std::vector<ValidationIssue>& findings, bool bold) {
  if (findings.empty()) return QStringLiteral("✓ All rules pass");
  const auto errors = std::count_if(findings.begin(), findings.end(),
                                    [](const ValidationIssue& f) { return f.severity == Severity::Error; });
  // Every finding that is not an error counts as a warning: five findings with two errors give "2
  // errors · 3 warnings".
  const auto warnings = static_cast<qsizetype>(findings.size()) - errors;
  return counted(errors, "error", "errors", bold) + QStringLiteral(" · ") +
         counted(warnings, "warning", "warnings", bold);
}

bool rulesInputChanged(const SceneState& before, const SceneState& after) {
  // Unlike selectionPanelsAffected, this ignores the selection, since validateDiagram reads only
  // kind, notation and elements.
  return !before.elements.sameAs(after.elements) || before.diagramType != after.diagramType ||
         before.erNotation != after.erNotation;
}

}  // namespace

bool ValidationPanel::shownFor(const SceneState& state) { return kindHasRules(state.diagramKind()); }

QString ValidationPanel::summaryFor(const std::vector<ValidationIssue>& findings) {
  return summaryText(findings, false);
}

ValidationPanel::ValidationPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : SidePanel(theme, kValidationPanelWidth, QStringLiteral("Validation"), parent), store_(store) {
  setObjectName(QStringLiteral("validation-panel"));
  close_ = addCloseButton(QStringLiteral("Close"));
  connect(close_, &QToolButton::clicked, this, [this] {
    setOpen(false);
    Q_EMIT closed();
  });

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  summary_ = new QLabel(content);
  summary_->setObjectName(QStringLiteral("validationSummary"));
  summary_->setTextFormat(Qt::RichText);
  column->addWidget(summary_);
  list_ = new FindingList(theme, content);
  connect(list_, &FindingList::picked, this, [this](const std::string& id) { store_.select({id}); });
  column->addWidget(list_);
  addGroup(QString(), content);

  subscription_ = store_.subscribe([this](const SceneState& before, const SceneState& after) {
    if (rulesInputChanged(before, after)) {
      // Clearing current_ first makes a visible panel rerun the rules. A hidden panel keeps the
      // flag until setOpen or a later change shows it.
      current_ = false;
      refresh();
    }
  });
  // open_ starts false, so this first refresh hides the panel and runs no rules.
  refresh();
}

void ValidationPanel::setOpen(bool open) {
  if (open_ == open) return;
  open_ = open;
  refresh();
}

void ValidationPanel::refresh() {
  const SceneState& s = store_.state();
  const bool visible = open_ && shownFor(s);
  setVisible(visible);
  // The rules run only for a panel in view; a hidden one catches up when it
  // shows again.
  if (!visible || current_) return;
  current_ = true;
  showFindings(validateDiagram(s.diagramKind(), s.notation(), s.elements));
}

void ValidationPanel::showFindings(std::vector<ValidationIssue> findings) {
  // Edits that change no finding (most of them) leave the list alone.
  if (findings == findings_ && !summary_->text().isEmpty()) return;
  findings_ = std::move(findings);
  showSummary();
  list_->setFindings(findings_);
}

void ValidationPanel::showSummary() {
  // A clean result gets the pass green for the theme; any findings use the ordinary text colour.
  const QColor colour = findings_.empty() ? (theme().isDark() ? kPassDark : kPassLight) : colours().text;
  summary_->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(colour.name(), summaryText(findings_, true)));
}

QString ValidationPanel::summary() const { return summaryText(findings_, false); }

void ValidationPanel::themeChanged() {
  SidePanel::themeChanged();
  // An empty label means no findings have been shown yet, and showFindings will colour it when
  // they are.
  if (summary_ && !summary_->text().isEmpty()) showSummary();
}

}  // namespace plenk
