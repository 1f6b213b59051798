/*
 * Builds the settings card: a column on the left with a single General section, and a grid of rows
 * for appearance, application, version and updates, each with its hints. The dialog follows two
 * stores. ThemeStore's changed signal restyles the card and re-marks the appearance choice;
 * UpdateStore's changed signal rebuilds the update button and its hints from the store's state.
 * Clicks feed back into the stores: picking an appearance sets the theme pref, and the update
 * button asks the update store to check, install or restart according to the current status. The
 * close button, a press on the backdrop, and Escape on the card frame all close the card.
 */
#include "editor/settings/SettingsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/feedback/ModalCard.h"
#include "editor/settings/UpdateStore.h"
#include "editor/theme/ThemeStore.h"
#include "editor/widgets/SegmentedRow.h"

namespace plenk {

namespace {

constexpr int kSectionColumnWidth = 168;

// The names in braces are filled from the theme palette by themedStyleSheet in restyle, so the
// sheet is applied again whenever the theme changes.
constexpr QStringView kStyle =
    u"QWidget#settingsContent { background: transparent; }"
    u"QLabel { background: transparent; color: {text}; }"
    u"#settingsTitle { color: {muted}; font-size: 12px; font-weight: 600; }"
    u"#settingsHeading { font-size: 16px; font-weight: 600; }"
    u"#settingsRowLabel { font-weight: 600; }"
    u"#settingsHint { color: {muted}; font-size: 12px; }"
    u"#settingsError { color: {danger}; font-size: 12px; }"
    u"#settingsSections { border-right: 1px solid {border}; }"
    u"QPushButton#settingsSection {"
    u"  text-align: left; padding: 6px 10px; border: none; border-radius: 6px; color: {text}; background: transparent;"
    u"}"
    u"QPushButton#settingsSection:checked { background: {accentSoft}; color: {accentSoftInk}; font-weight: 600; }"
    u"QPushButton#settingsClose {"
    u"  border: none; border-radius: 6px; color: {muted}; background: transparent; padding: 2px 8px; font-size: 14px;"
    u"}"
    u"QPushButton#settingsClose:hover { background: {panel2}; color: {text}; }";

// Plain text format keeps names, paths and install commands from being read as rich text. Word
// wrap lets long hints fill the value column instead of widening the card.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

// A missing progress gives "Downloading…". A value is clamped to 0–1 and rounded to a percentage:
// 0.456 gives "Downloading 46%", and 1.3 gives "Downloading 100%".
QString progressText(const QString& word, const std::optional<double>& progress) {
  if (!progress) return word + QStringLiteral("…");
  return word + QStringLiteral(" ") + QString::number(std::lround(std::clamp(*progress, 0.0, 1.0) * 100)) +
         QStringLiteral("%");
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* window, ThemeStore& theme, UpdateStore& updates, QString version)
    : QObject(window), theme_(theme), updates_(updates) {
  card_ = new ModalCard(window, theme, kSettingsCardWidth);
  card_->setObjectName(QStringLiteral("settingsDialog"));
  card_->setCardHeight(kSettingsCardHeight);
  card_->body()->setContentsMargins(0, 0, 0, 0);

  // Every row, label and button lives under content_, which is the widget restyle gives the style
  // sheet to.
  content_ = new QWidget(card_->card());
  content_->setObjectName(QStringLiteral("settingsContent"));
  card_->body()->addWidget(content_);
  auto* columns = new QHBoxLayout(content_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);

  // The sections.
  auto* sections = new QWidget(content_);
  sections->setObjectName(QStringLiteral("settingsSections"));
  sections->setAttribute(Qt::WA_StyledBackground);
  sections->setFixedWidth(kSectionColumnWidth);
  auto* sectionList = new QVBoxLayout(sections);
  sectionList->setContentsMargins(12, 18, 12, 18);
  sectionList->setSpacing(6);
  sectionList->addWidget(label(tr("Settings"), "settingsTitle", sections));
  auto* general = new QPushButton(tr("General"), sections);
  general->setObjectName(QStringLiteral("settingsSection"));
  general->setCheckable(true);
  general->setChecked(true);
  general->setAutoDefault(false);
  // One section, always the one shown.
  connect(general, &QPushButton::clicked, general, [general] { general->setChecked(true); });
  sectionList->addWidget(general);
  sectionList->addStretch(1);
  columns->addWidget(sections);

  // The "General" section.
  auto* section = new QVBoxLayout;
  section->setContentsMargins(24, 12, 12, 18);
  section->setSpacing(10);
  columns->addLayout(section, 1);

  auto* heading = new QHBoxLayout;
  heading->addWidget(label(tr("General"), "settingsHeading", content_), 1, Qt::AlignBottom);
  auto* closeButton = new QPushButton(QStringLiteral("✕"), content_);
  closeButton->setObjectName(QStringLiteral("settingsClose"));
  closeButton->setToolTip(tr("Close"));
  closeButton->setAccessibleName(tr("Close"));
  closeButton->setAutoDefault(false);
  closeButton->setCursor(Qt::PointingHandCursor);
  connect(closeButton, &QPushButton::clicked, this, &SettingsDialog::close);
  heading->addWidget(closeButton, 0, Qt::AlignTop);
  section->addLayout(heading);

  auto* rows = new QGridLayout;
  rows->setHorizontalSpacing(16);
  rows->setVerticalSpacing(10);
  rows->setColumnStretch(1, 1);
  // addRow and addHint capture `row` by reference and each moves it on by one, so rows appear in
  // call order. A hint sits in column 1, under the value above it.
  int row = 0;
  const auto addRow = [&](const QString& name, QWidget* value) {
    rows->addWidget(label(name, "settingsRowLabel", content_), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    rows->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    ++row;
  };
  const auto addHint = [&](QLabel* hint) {
    rows->addWidget(hint, row, 1);
    ++row;
  };

  // Each segment carries its pref's text as its value. picked reports an index, which is turned
  // back into a pref through value(index).
  appearance_ = new SegmentedRow(theme_, SegmentedRow::Look::attached, content_);
  const struct {
    ThemePref pref;
    const char* name;
    QString text;
  } choices[] = {{ThemePref::light, "appearanceLight", tr("Light")},
                 {ThemePref::dark, "appearanceDark", tr("Dark")},
                 {ThemePref::system, "appearanceSystem", tr("System")}};
  for (const auto& choice : choices) {
    // The object names give each segment its own name; the visible text goes through tr.
    appearance_->addSegment(choice.text, Json(std::string(themePrefText(choice.pref))))
        ->setObjectName(QString::fromLatin1(choice.name));
  }
  connect(appearance_, &SegmentedRow::picked, this, [this](int index) {
    theme_.setPref(themePrefFromText(appearance_->value(index).stringOr("")));
    // A press on the current choice keeps its highlight.
    showTheme();
  });
  addRow(tr("Appearance"), appearance_);
  systemHint_ = label(QString(), "settingsHint", content_);
  systemHint_->setProperty("role", QStringLiteral("systemHint"));
  addHint(systemHint_);

  auto* application = label(QStringLiteral("Plenk"), "settingsValue", content_);
  addRow(tr("Application"), application);
  auto* versionValue = label(version, "settingsValue", content_);
  versionValue->setObjectName(QStringLiteral("settingsVersion"));
  addRow(tr("Version"), versionValue);

  // The card makes the button so that it gets the card's button look. Reparenting it to content_
  // puts it in this grid and under this style sheet.
  updateButton_ = card_->makeButton(QString(), ModalCard::ButtonKind::plain);
  updateButton_->setParent(content_);
  updateButton_->setObjectName(QStringLiteral("settingsUpdateButton"));
  // The click does what the button currently offers. available installs. ready without a kept
  // package restarts. A kept package, and every other status, checks again. The button is disabled
  // while checking or downloading.
  connect(updateButton_, &QPushButton::clicked, this, [this] {
    switch (updates_.state().status) {
      case UpdateStatus::available:
        updates_.install();
        break;
      case UpdateStatus::ready:
        if (!updates_.state().keptAt) {
          updates_.restart();
          break;
        }
        [[fallthrough]];
      default:
        updates_.check();
        break;
    }
  });
  addRow(tr("Updates"), updateButton_);
  updateHint_ = label(QString(), "settingsHint", content_);
  updateHint_->setProperty("role", QStringLiteral("updateHint"));
  // The install command of a kept package is there to be copied.
  updateHint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  addHint(updateHint_);
  updateError_ = label(QString(), "settingsError", content_);
  updateError_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  addHint(updateError_);
  section->addLayout(rows);
  section->addStretch(1);
  section->addWidget(label(tr("More settings will appear here as features are added."), "settingsHint", content_));

  // A press outside the card closes it, just as the close button does.
  connect(card_, &ModalCard::backdropPressed, this, &SettingsDialog::close);
  // The frame is kept so that eventFilter can recognise it and the destructor can remove the
  // filter before the card is deleted.
  cardFrame_ = card_->card();
  cardFrame_->installEventFilter(this);
  connect(&theme_, &ThemeStore::changed, this, [this] {
    restyle();
    showTheme();
  });
  connect(&updates_, &UpdateStore::changed, this, &SettingsDialog::showUpdates);
  // Fills every row once from the current store states; after that the changed signals keep them
  // up to date.
  restyle();
  showTheme();
  showUpdates();
}

// The filter is removed from the frame before the card and its widgets are deleted.
SettingsDialog::~SettingsDialog() {
  if (!card_) return;
  cardFrame_->removeEventFilter(this);
  delete card_;
}

void SettingsDialog::open() { card_->open(); }

void SettingsDialog::close() { card_->close(); }

bool SettingsDialog::isOpen() const { return card_->isOpen(); }

// Only Escape on the card frame is taken and stops there; every other event carries on as usual.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cardFrame_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void SettingsDialog::restyle() { content_->setStyleSheet(themedStyleSheet(kStyle, theme_.palette())); }

// The hint text is refreshed even while hidden, so choosing System shows the theme currently
// resolved at once.
void SettingsDialog::showTheme() {
  const ThemePref current = theme_.pref();
  appearance_->setShownValue(Json(std::string(themePrefText(current))));
  systemHint_->setVisible(current == ThemePref::system);
  systemHint_->setText(tr("Following the operating system - currently ") +
                       QString::fromLatin1(themeNameText(theme_.resolved())) + QStringLiteral("."));
}

void SettingsDialog::showUpdates() {
  const UpdateState& s = updates_.state();
  const QString version = QString::fromStdString(s.version.value_or(""));
  // A ready update kept for the user cannot be restarted into, so its button goes back to
  // checking.
  const bool offersRestart = s.status == UpdateStatus::ready && !s.keptAt;
  QString kind = QStringLiteral("plain");
  if (s.status == UpdateStatus::available) {
    updateButton_->setText(tr("Update to ") + version);
    kind = QStringLiteral("primary");
  } else if (offersRestart) {
    updateButton_->setText(tr("Restart to finish"));
    kind = QStringLiteral("primary");
  } else {
    updateButton_->setText(s.status == UpdateStatus::checking ? tr("Checking…") : tr("Check for updates"));
  }
  updateButton_->setEnabled(s.status != UpdateStatus::checking && s.status != UpdateStatus::downloading);
  // The "kind" property is compared first and the style is re-polished only when it changes, which
  // makes the style pick up the new property value.
  if (updateButton_->property("kind").toString() != kind) {
    updateButton_->setProperty("kind", kind);
    updateButton_->style()->unpolish(updateButton_);
    updateButton_->style()->polish(updateButton_);
  }

  // Only one hint is shown: download progress, then the kept package with its install command,
  // then the installed update, then up to date. Any other state gives an empty, hidden hint.
  QString hint;
  if (s.status == UpdateStatus::downloading) {
    hint = progressText(tr("Downloading"), s.progress);
  } else if (s.status == UpdateStatus::ready && s.keptAt) {
    hint = tr("Plenk ") + version + tr(" was downloaded to ") + QString::fromStdString(*s.keptAt) +
           tr(". Plenk cannot replace its own files here; install it with: ") +
           QString::fromStdString(s.installCommand.value_or(""));
  } else if (s.status == UpdateStatus::ready) {
    hint = tr("Plenk ") + version + tr(" is installed. It starts running after a restart - unsaved work is checked first.");
  } else if (s.upToDate && s.status == UpdateStatus::idle) {
    hint = tr("Plenk is up to date.");
  }
  updateHint_->setText(hint);
  updateHint_->setVisible(!hint.isEmpty());
  // The error label is visible only in the error status, and it is cleared in every other status.
  const bool failed = s.status == UpdateStatus::error;
  updateError_->setText(failed ? QString::fromStdString(s.error.value_or("")) : QString());
  updateError_->setVisible(failed);
}

}  // namespace plenk
