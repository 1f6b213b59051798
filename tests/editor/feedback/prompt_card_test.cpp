// The save-changes card as the user meets it: its texts, its buttons, Enter
// and Escape answering before anything else in the window hears them, and the
// keyboard held in the card until the question is answered.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "FeedbackWindow.h"
#include "editor/feedback/ModalCard.h"
#include "editor/feedback/PromptCard.h"
#include "editor/feedback/PromptStore.h"

namespace plenk {
namespace {

// Counts the key presses it sees for the window.
class KeySpy : public QObject {
 public:
  // This counts every KeyPress that passes the filter, whatever object receives it.
  int presses = 0;

 protected:
  // Returning false lets each event go on to its receiver, so the spy only observes.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

// The field holds the focus before any question, so tests can check where the focus returns after
// the card closes.
class PromptCardTest : public testing::FeedbackWindow {
 protected:
  void SetUp() override {
    FeedbackWindow::SetUp();
    field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    field->show();
    field->setFocus();
    // The card is built before any question, so it exists closed and opens when the store asks.
    prompt = new PromptCard(&window, *prompts, theme);
  }


 public:
  // The callback appends to answers, so each test reads the answers in the order the store gave
  // them.
  void ask(const std::string& name) {
    prompts->ask(name, [this](PromptAnswer answer) { answers.push_back(answer); });
  }
  ModalCard& card() { return *prompt->card(); }
  // This searches every QPushButton under the card by its visible text and returns null when none
  // matches. Tests use it to check that a button is absent.
  QPushButton* button(const QString& text) {
    for (QPushButton* b : card().findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    return nullptr;
  }
  // This looks up a label by object name, such as "modalCardTitle".
  QLabel* label(const char* name) { return card().findChild<QLabel*>(QString::fromUtf8(name)); }

  // Outlives the store, which answers what is still open.
  std::vector<PromptAnswer> answers;
  // The store is held in a unique_ptr so a test can destroy it while the card still exists.
  std::unique_ptr<PromptStore> prompts = std::make_unique<PromptStore>();
  PromptCard* prompt = nullptr;
  QLineEdit* field = nullptr;
};

// The typographic apostrophe must match the button text exactly, or button() returns null.
const QString kDiscard = QStringLiteral("Don’t save");
const QString kCancel = QStringLiteral("Cancel");
const QString kSave = QStringLiteral("Save");

TEST_F(PromptCardTest, AsksAboutTheNamedDocument) {
  EXPECT_FALSE(card().isOpen());
  ask("plan.plenk");
  ASSERT_TRUE(card().isOpen());
  EXPECT_EQ(label("modalCardTitle")->text(), QStringLiteral("Save changes?"));
  EXPECT_EQ(label("modalCardText")->text(),
            QStringLiteral("“plan.plenk” has unsaved changes. They are lost if you don’t save them now."));
  QPushButton* discard = button(kDiscard);
  QPushButton* cancel = button(kCancel);
  QPushButton* save = button(kSave);
  ASSERT_TRUE(discard && cancel && save);
  // The buttons are laid out left to right as Don't save, Cancel, Save.
  EXPECT_LT(discard->x(), cancel->x());
  EXPECT_LT(cancel->x(), save->x());
  EXPECT_EQ(discard->property("kind").toString(), QStringLiteral("danger"));
  EXPECT_EQ(save->property("kind").toString(), QStringLiteral("primary"));
  // The primary answer, Save, has the keyboard as soon as the card opens.
  EXPECT_EQ(QApplication::focusWidget(), save);
  EXPECT_EQ(card().card()->width(), kPromptCardWidth);
  EXPECT_EQ(card().geometry(), window.rect());

  // A second question answers the first with cancel and shows the new name.
  ask("other.plenk");
  // The second ask() answers the first caller with cancel and keeps the card open for the new
  // name.
  EXPECT_EQ(answers, std::vector<PromptAnswer>{PromptAnswer::cancel});
  EXPECT_TRUE(card().isOpen());
  EXPECT_TRUE(label("modalCardText")->text().startsWith(QStringLiteral("“other.plenk”")));
}

// This question replaces the save buttons with its own choices. Enter and Escape map to the
// answers the question names, not to the focused button.
TEST_F(PromptCardTest, OtherQuestionsShowTheirOwnButtonsAndKeys) {
  PromptQuestion question;
  question.name = "plan";
  question.title = "Restore unsaved changes?";
  question.text = "“plan” has changes that were never saved.";
  question.choices = {{"Discard", PromptAnswer::discard, PromptChoice::Kind::danger, true},
                      {"Restore", PromptAnswer::restore, PromptChoice::Kind::primary, false}};
  question.onEnter = PromptAnswer::restore;
  question.onEscape = PromptAnswer::cancel;
  const auto askIt = [&] { prompts->ask(question, [this](PromptAnswer answer) { answers.push_back(answer); }); };
  struct Case {
    const char* what;
    std::function<void(PromptCardTest&)> act;
    PromptAnswer answer;
  };
  const Case cases[] = {
      {"Enter on Discard", [](PromptCardTest& t) { QTest::keyClick(t.button("Discard"), Qt::Key_Return); },
       PromptAnswer::restore},
      {"Escape", [](PromptCardTest& t) { QTest::keyClick(t.button("Restore"), Qt::Key_Escape); },
       PromptAnswer::cancel},
      {"Discard", [](PromptCardTest& t) { QTest::mouseClick(t.button("Discard"), Qt::LeftButton); },
       PromptAnswer::discard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    // Asking the save question first means the custom one replaces a card that had Save and
    // Cancel. That is also why every case expects a leading cancel.
    ask("first");  // the save question before it leaves no button behind
    askIt();
    EXPECT_EQ(label("modalCardTitle")->text(), QStringLiteral("Restore unsaved changes?"));
    // No Save button is left over from the replaced question.
    EXPECT_EQ(button(kSave), nullptr);
    ASSERT_TRUE(button("Discard") && button("Restore"));
    EXPECT_LT(button("Discard")->x(), button("Restore")->x());
    // Focus goes to Restore, the primary choice, even though Discard comes first.
    EXPECT_EQ(QApplication::focusWidget(), button("Restore"));
    c.act(*this);
    // The first answer is the cancel from replacing "first". The second comes from the action in
    // the case.
    EXPECT_EQ(answers, (std::vector<PromptAnswer>{PromptAnswer::cancel, c.answer}));
    EXPECT_FALSE(card().isOpen());
  }
}

// Enter always answers save and Escape always answers cancel, whichever button has the focus. The
// backdrop also cancels.
TEST_F(PromptCardTest, EachWayOfAnsweringGivesItsAnswerAndClosesTheCard) {
  struct Case {
    const char* what;
    std::function<void(PromptCardTest&)> act;
    PromptAnswer answer;
  };
  const Case cases[] = {
      {"Save", [](PromptCardTest& t) { QTest::mouseClick(t.button(kSave), Qt::LeftButton); }, PromptAnswer::save},
      {"Don’t save", [](PromptCardTest& t) { QTest::mouseClick(t.button(kDiscard), Qt::LeftButton); },
       PromptAnswer::discard},
      {"Cancel", [](PromptCardTest& t) { QTest::mouseClick(t.button(kCancel), Qt::LeftButton); },
       PromptAnswer::cancel},
      {"backdrop", [](PromptCardTest& t) { QTest::mouseClick(&t.card(), Qt::LeftButton, {}, QPoint(3, 3)); },
       PromptAnswer::cancel},
      {"Enter on Don’t save", [](PromptCardTest& t) { QTest::keyClick(t.button(kDiscard), Qt::Key_Return); },
       PromptAnswer::save},
      {"keypad Enter on Cancel",
       [](PromptCardTest& t) { QTest::keyClick(t.button(kCancel), Qt::Key_Enter, Qt::KeypadModifier); },
       PromptAnswer::save},
      {"Escape on Save", [](PromptCardTest& t) { QTest::keyClick(t.button(kSave), Qt::Key_Escape); },
       PromptAnswer::cancel},
      {"Escape on Don’t save", [](PromptCardTest& t) { QTest::keyClick(t.button(kDiscard), Qt::Key_Escape); },
       PromptAnswer::cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    ask("plan");
    c.act(*this);
    EXPECT_EQ(answers, std::vector<PromptAnswer>{c.answer});
    EXPECT_FALSE(card().isOpen());
    // After every way of answering, the focus returns to the field that held it before ask().
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus goes back to where it was";
  }
}

// The window's shortcuts and an application-wide event filter must see neither key while the card
// answers them.
TEST_F(PromptCardTest, EnterAndEscapeAreAnsweredBeforeAnythingElseHearsThem) {
  int shortcutsFired = 0;
  // These window shortcuts use the same keys the card answers.
  for (QKeySequence keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Escape)}) {
    auto* shortcut = new QShortcut(keys, &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcutsFired; });
  }
  KeySpy spy;
  qApp->installEventFilter(&spy);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    ask("plan");
    // Return is expected to answer save and Escape to answer cancel, both sent to the Don't save
    // button.
    QTest::keyClick(button(kDiscard), key);
  }
  // The filter is removed before the spy goes out of scope at the end of the test.
  qApp->removeEventFilter(&spy);
  EXPECT_EQ(answers, (std::vector<PromptAnswer>{PromptAnswer::save, PromptAnswer::cancel}));
  EXPECT_EQ(shortcutsFired, 0);
  // No key press reached the filter installed here, so the card handled both keys before the usual
  // event path.
  EXPECT_EQ(spy.presses, 0);
}

// While the card is open, typing and shortcuts behind it have no effect and Tab stays inside the
// card. After the answer, both work again.
TEST_F(PromptCardTest, TheKeyboardStaysInTheCardWhileItIsOpen) {
  int shortcutsFired = 0;
  auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), &window);
  QObject::connect(refresh, &QShortcut::activated, &window, [&] { ++shortcutsFired; });
  ask("plan");
  // Text typed at the field behind the card is dropped.
  QTest::keyClicks(field, QStringLiteral("typed behind"));
  EXPECT_TRUE(field->text().isEmpty());
  QTest::keyClick(button(kSave), Qt::Key_F5);
  EXPECT_EQ(shortcutsFired, 0);

  // Tab goes round the card's own buttons.
  QTest::keyClick(button(kSave), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), button(kDiscard));
  QTest::keyClick(button(kDiscard), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), button(kSave));

  // A widget behind that takes the focus gives it back to the card.
  field->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(card().card()->isAncestorOf(QApplication::focusWidget()));

  // Answering through the store closes the card and releases the keyboard without a click.
  prompts->answer(PromptAnswer::cancel);
  QTest::keyClicks(field, QStringLiteral("ok"));
  EXPECT_EQ(field->text(), QStringLiteral("ok"));
  QTest::keyClick(field, Qt::Key_F5);
  EXPECT_EQ(shortcutsFired, 1);
}

// Destroying the store answers the open question with cancel and closes the card.
TEST_F(PromptCardTest, TheCardClosesWhenTheStoreGoes) {
  ask("plan");
  prompts.reset();
  EXPECT_EQ(answers, std::vector<PromptAnswer>{PromptAnswer::cancel});
  EXPECT_FALSE(card().isOpen());
  // A backdrop press on the closed card after the store is gone must go through without a failure.
  QTest::mouseClick(&card(), Qt::LeftButton, {}, QPoint(3, 3));
}

}  // namespace
}  // namespace plenk
