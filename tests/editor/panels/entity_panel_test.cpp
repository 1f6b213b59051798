// The entity panel: the key toggle, attributes composed from key and text,
// and sizes written with every change.

#include "editor/panels/EntityPanel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "PanelScene.h"
#include "editor/model/TextMetrics.h"
#include "editor/panels/EntityAttribute.h"
#include "editor/panels/MemberRows.h"

namespace plenk {
namespace {

using test::record;
using testing::typeInto;

// composeAttribute puts the key, one space and then the text. With no key, the text is stored as
// given.
TEST(EntityAttribute, ComposesKeyAndText) {
  struct Case {
    const char* key;
    const char* text;
    const char* stored;
  };
  // With a key, the text's leading spaces stay and trailing ones go: "PK" + " " + "  id " gives
  // "PK   id". Without a key, "  spaced " keeps both ends. A key with empty text stores the marker
  // alone.
  const Case cases[] = {
      {"PK", "id", "PK id"}, {"FK", "user_id", "FK user_id"}, {"", "id", "id"},
      {"PK", "", "PK"},      {"PK", "  id ", "PK   id"},      {"", "  spaced ", "  spaced "},
  };
  for (const Case& c : cases) {
    // Each failure is labelled with the stored string that was expected.
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(composeAttribute(c.key, c.text), c.stored);
  }
}

TEST(EntityAttribute, TheKeyTurnsThroughNonePkFk) {
  // Each toggle moves to the next key in the cycle none, PK, FK, none, keeping the text after the
  // marker.
  EXPECT_EQ(toggledAttributeKey("id"), "PK id");
  EXPECT_EQ(toggledAttributeKey("PK id"), "FK id");
  EXPECT_EQ(toggledAttributeKey("FK id"), "id");
  // An empty attribute gets the marker alone, which reads back as a key.
  EXPECT_EQ(toggledAttributeKey(""), "PK");
  // splitAttributeKey reads the lone "PK" as a key with empty text, so the row would show it on
  // the key button.
  EXPECT_EQ(splitAttributeKey(toggledAttributeKey("")).key, "PK");
  // A lone marker keeps cycling like any other attribute.
  EXPECT_EQ(toggledAttributeKey("PK"), "FK");
}

class EntityPanelTest : public ::testing::Test, public testing::PanelScene {
 protected:
  // Three attributes cover the three key states in order: PK, none, FK.
  void SetUp() override {
    scene("er",
          {record("ent", "entity",
                  {{"objectName", Json("User")},
                   {"attributes", Json::array({Json("PK id"), Json("name"), Json("FK team_id")})}})},
          {"ent"});
  }
  const Element& entity() const { return find("ent"); }
  // Returns the attributes array by value, read from the current record on each call.
  Json attributes() const { return entity().get(Field::Attributes); }
  void expectSized() const {
    // entityBoxSize counts the key markers in the width, so a size check also covers changes that
    // only touch keys.
    const BoxSize size = entityBoxSize(entity());
    EXPECT_EQ(entity().width(), size.width);
    EXPECT_EQ(entity().height(), size.height);
  }

  // Built after the store and theme exist, with the hidden area as parent, like the class panel.
  EntityPanel panel{store, theme.store, &area};
};

TEST_F(EntityPanelTest, RowsShowTheKeyOnItsButtonAndTheTextInTheField) {
  EXPECT_EQ(panel.title(), "Entity");
  EXPECT_EQ(panel.nameField()->text(), "User");
  EXPECT_EQ(panel.addAttributeButton()->toolTip(), "Add attribute");
  ASSERT_EQ(panel.attributes()->count(), 3);
  const struct {
    const char* key;
    bool marked;
    const char* text;
  } rows[] = {{"PK", true, "id"}, {"-", false, "name"}, {"FK", true, "team_id"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MemberRow& row = panel.attributes()->row(i);
    EXPECT_EQ(row.key->text(), rows[i].key);
    EXPECT_EQ(row.key->isChecked(), rows[i].marked);
    EXPECT_EQ(row.key->toolTip(), "Toggle key: none / PK / FK");
    EXPECT_EQ(row.field->text(), rows[i].text);
    EXPECT_EQ(row.field->placeholderText(), "attribute");
    EXPECT_EQ(row.remove->toolTip(), "Remove");
  }
}

TEST_F(EntityPanelTest, TypingEditsTheTextAndKeepsTheKey) {
  QLineEdit* field = panel.attributes()->row(0).field;
  // With the caret at the start, "user_" lands before "id". The stored value keeps its "PK "
  // prefix, and the caret ends at 0 + 5.
  field->setCursorPosition(0);
  typeInto(field, "user_");
  EXPECT_EQ(attributes()[0], Json("PK user_id"));
  EXPECT_EQ(field->cursorPosition(), 5);
  expectSized();
  EXPECT_TRUE(store.state().past.isEmpty());
}

TEST_F(EntityPanelTest, SpacesTypedAtTheEndStayInTheFieldUntilTheNextWord) {
  // The stored attribute is trimmed, but the field must not lose the space
  // the user has just typed, or "first name" could never be typed.
  panel.addAttributeButton()->click();
  // On an empty attribute the key button stores the marker alone, "PK", before any text is typed.
  panel.attributes()->row(3).key->click();  // PK
  QLineEdit* field = panel.attributes()->row(3).field;
  typeInto(field, "first ");
  // The store holds the trimmed "PK first", yet the field still shows the trailing space.
  EXPECT_EQ(attributes()[3], Json("PK first"));
  EXPECT_EQ(field->text(), "first ");
  typeInto(field, "name");
  EXPECT_EQ(attributes()[3], Json("PK first name"));
  EXPECT_EQ(field->text(), "first name");
}

TEST_F(EntityPanelTest, AMarkerTypedIntoAKeylessAttributeIsTextUntilTypingEnds) {
  // "FK" alone reads as a key, "FKey" does not: while typing, the field
  // keeps what was typed and nothing is carried over to the key.
  panel.addAttributeButton()->click();
  QLineEdit* field = panel.attributes()->row(3).field;
  typeInto(field, "FKey");
  EXPECT_EQ(attributes()[3], Json("FKey"));
  EXPECT_EQ(field->text(), "FKey");

  // Typed at the end of "name": a marker after the first word stays part of the text.
  typeInto(panel.attributes()->row(1).field, " FK x");  // "name FK x" stays keyless text
  EXPECT_EQ(attributes()[1], Json("name FK x"));
  QLineEdit* blank = panel.attributes()->row(3).field;
  // Selecting all makes the typing replace the blank row's "FKey" rather than add to it.
  blank->selectAll();
  typeInto(blank, "FK x");
  EXPECT_EQ(attributes()[3], Json("FK x"));
  // While typing, a leading "FK " is not moved to the key button; the stored value is already "FK
  // x".
  EXPECT_EQ(panel.attributes()->row(3).key->text(), "-");
  // Once typing ends the row shows the attribute as it reads: key FK, text x.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Return ends typing, so the row is split again from the stored value into key and text.
  QApplication::sendEvent(blank, &enter);
  EXPECT_EQ(panel.attributes()->row(3).key->text(), "FK");
  EXPECT_EQ(blank->text(), "x");
  EXPECT_EQ(attributes()[3], Json("FK x"));
}

TEST_F(EntityPanelTest, TheKeyButtonTurnsThroughNonePkFk) {
  QPushButton* key = panel.attributes()->row(1).key;
  // Each click writes the next key in the cycle and updates the button's check state and label,
  // while the field keeps the bare text.
  key->click();
  EXPECT_EQ(attributes()[1], Json("PK name"));
  EXPECT_TRUE(key->isChecked());
  EXPECT_EQ(key->text(), "PK");
  EXPECT_EQ(panel.attributes()->row(1).field->text(), "name");
  key->click();
  EXPECT_EQ(attributes()[1], Json("FK name"));
  key->click();
  EXPECT_EQ(attributes()[1], Json("name"));
  EXPECT_FALSE(key->isChecked());
  EXPECT_EQ(key->text(), "-");
  expectSized();
  EXPECT_TRUE(store.state().past.isEmpty());
}

TEST_F(EntityPanelTest, NameAndAttributesAreAddedAndRemovedWithTheBoxSize) {
  // The caret is at the end of "User", so the typed name is appended.
  typeInto(panel.nameField(), "Account");
  EXPECT_EQ(entity().string(Field::ObjectName), "UserAccount");
  panel.addAttributeButton()->click();
  EXPECT_EQ(attributes(), Json::array({Json("PK id"), Json("name"), Json("FK team_id"), Json("")}));
  EXPECT_EQ(panel.attributes()->row(3).key->text(), "-");
  // Removing the first row shifts the others up, and the new row 0 shows "name" with no key.
  panel.attributes()->row(0).remove->click();
  EXPECT_EQ(attributes(), Json::array({Json("name"), Json("FK team_id"), Json("")}));
  EXPECT_EQ(panel.attributes()->row(0).field->text(), "name");
  EXPECT_EQ(panel.attributes()->row(0).key->text(), "-");
  expectSized();
}

}  // namespace
}  // namespace plenk
