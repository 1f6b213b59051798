// The modal card covers its window whatever the window's size, sits in the
// middle at the size it was given (or what the window leaves), and leaves the
// keyboard to the card above it when a second one opens.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "FeedbackWindow.h"
#include "editor/feedback/ModalCard.h"

namespace plenk {
namespace {

// The fixture is a shown, active 800x600 window with a theme store, which each card here is built
// on.
class ModalCardTest : public testing::FeedbackWindow {};

// Each case opens a card, resizes the window and checks that the backdrop covers the window and
// the card is centred. In the case of 620x440 in a 500x300 window, the card is held to 468x220,
// which is 32 px narrower and 80 px shorter than the window.
TEST_F(ModalCardTest, CoversTheWindowAndCentresTheCardAsTheWindowChanges) {
  // A cardHeight of 0 sets no fixed height. For that case, expected.height() is 0 and only the
  // layout's minimum is checked.
  struct Case {
    QSize window;
    int cardWidth;
    int cardHeight;
    QSize expected;
  };
  const Case cases[] = {
      {{800, 600}, 620, 440, {620, 440}},
      {{500, 300}, 620, 440, {468, 220}},
      {{800, 600}, 320, 0, {320, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.width() << "x" << c.window.height() << " " << c.cardWidth);
    auto* card = new ModalCard(&window, theme, c.cardWidth);
    card->setCardHeight(c.cardHeight);
    card->addTitle(QStringLiteral("Title"));
    // The size is reset before opening so a case does not start from the previous case's size. The
    // resize after open() checks that the card follows the window.
    window.resize(800, 600);
    card->open();
    window.resize(c.window);
    EXPECT_EQ(card->geometry(), window.rect());
    const QRect inner = card->card()->geometry();
    EXPECT_EQ(inner.width(), c.expected.width());
    if (c.expected.height() > 0) {
      EXPECT_EQ(inner.height(), c.expected.height());
    } else {
      EXPECT_GE(inner.height(), card->card()->layout()->totalMinimumSize().height());
    }
    // A tolerance of one pixel allows for integer halving when a width or height is odd.
    EXPECT_LE(std::abs(inner.center().x() - window.rect().center().x()), 1);
    EXPECT_LE(std::abs(inner.center().y() - window.rect().center().y()), 1);
    // Deleting the card leaves the window without an overlay for the next case.
    delete card;
  }
}

// Changing a label's text after open must relayout the card at its fixed width.
TEST_F(ModalCardTest, ALongerTextMakesTheOpenCardTaller) {
  ModalCard card(&window, theme, 320);
  card.addTitle(QStringLiteral("Title"));
  QLabel* text = card.addText(QStringLiteral("Short."));
  card.open();
  const int before = card.card()->height();
  text->setText(QString(QStringLiteral("a rather long document name ")).repeated(6));
  // Layout requests are posted events, so the new height shows only after the queue runs.
  QApplication::processEvents();
  EXPECT_GT(card.card()->height(), before);
  EXPECT_EQ(card.card()->width(), 320);
}

// The lower card keeps its own focus while the upper one is open, and gets it back when the upper
// one closes.
TEST_F(ModalCardTest, ACardOverACardHasTheKeyboardUntilItCloses) {
  ModalCard lower(&window, theme, 400);
  QPushButton* lowerButton = lower.makeButton(QStringLiteral("Lower"), ModalCard::ButtonKind::plain);
  lower.addButtonRow()->addWidget(lowerButton);
  ModalCard upper(&window, theme, 300);
  QPushButton* upperButton = upper.makeButton(QStringLiteral("Upper"), ModalCard::ButtonKind::primary);
  upper.addButtonRow()->addWidget(upperButton);
  QSignalSpy upperClicked(upperButton, &QPushButton::clicked);

  lower.open();
  EXPECT_EQ(QApplication::focusWidget(), lowerButton);
  upper.open();
  EXPECT_EQ(QApplication::focusWidget(), upperButton);
  QTest::keyClick(upperButton, Qt::Key_Space);
  EXPECT_EQ(upperClicked.count(), 1);
  // Running the queue checks that nothing deferred, such as the lower card, pulls the focus back
  // after the click.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), upperButton);

  upper.close();
  EXPECT_EQ(QApplication::focusWidget(), lowerButton);
}

TEST_F(ModalCardTest, WithoutAControlToGoBackToTheKeyboardGoesNowhere) {
  // A control of the window that could take the keyboard next.
  auto* other = new QPushButton(QStringLiteral("Other"), &window);
  other->show();
  // Focusing the window and then clearing it leaves QApplication with no focus widget before the
  // card opens.
  window.setFocus();
  window.clearFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  ModalCard card(&window, theme, 300);
  QPushButton* button = card.makeButton(QStringLiteral("OK"), ModalCard::ButtonKind::primary);
  card.addButtonRow()->addWidget(button);
  card.open();
  EXPECT_EQ(QApplication::focusWidget(), button);
  card.close();
  // With nothing focused before open(), close() restores nothing. The visible "Other" button is
  // not picked as a substitute.
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_FALSE(other->hasFocus());
}

TEST_F(ModalCardTest, APressOnTheBackdropIsReportedAndOneOnTheCardIsNot) {
  ModalCard card(&window, theme, 320);
  card.addTitle(QStringLiteral("Title"));
  card.open();
  QSignalSpy pressed(&card, &ModalCard::backdropPressed);
  // The point (4,4) is in the inner card's coordinates, so the press lands on the card itself.
  QTest::mouseClick(card.card(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(pressed.count(), 0);
  // The same point in the overlay's coordinates lies outside a 320 px card centred in an 800 px
  // window, so it is a backdrop press.
  QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(pressed.count(), 1);
}

}  // namespace
}  // namespace plenk
