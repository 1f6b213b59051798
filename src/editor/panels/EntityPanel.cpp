/*
 * Edits the name and attribute list of the selected entity. Every action copies the attribute
 * array from the shown element, changes the copy and writes it back through write, which also
 * resizes the box. showElement fills the fields from an element. It shares rowKeys_ and typingRow_
 * with the edit callbacks: onEdit marks the row being typed, so showElement leaves that row's text
 * alone while it still composes to the stored value. Every other action sets typingRow_ to -1, so
 * the next showing rewrites every row.
 */
#include "editor/panels/EntityPanel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/panels/EntityAttribute.h"
#include "editor/panels/MemberRows.h"

namespace plenk {

namespace {

// Serves both as shownFor's diagram test and as the test handed to the base panel, so the two
// always agree.
bool crowsFootDiagram(const SceneState& s) { return s.diagramKind() == DiagramKind::Er && namesNotation(s.erNotation.stringOr(""), ErNotation::CrowsFoot); }

// With no element shown this is empty, so every row callback below fails its size check and does
// nothing.
JsonArray attributesOf(const std::optional<Element>& e) {
  return e ? e->get(Field::Attributes).asArray() : JsonArray{};
}

}  // namespace

bool EntityPanel::shownFor(const SceneState& state) { return showsSelection(state, crowsFootDiagram, ElementType::Entity); }

EntityPanel::EntityPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : ElementPanel(store, theme, QStringLiteral("Entity"), crowsFootDiagram, ElementType::Entity, parent) {
  setObjectName(QStringLiteral("entity-panel"));

  name_ = new QLineEdit;
  connect(name_, &QLineEdit::textEdited, this,
          [this](const QString& text) { write("objectName", Json(text.toStdString())); });
  addGroup(QStringLiteral("Name"), name_);

  addAttribute_ = makeIconButton(QStringLiteral("+"), QStringLiteral("Add attribute"), nullptr);
  attributes_ = new MemberRows({QStringLiteral("attribute"), true, QStringLiteral("Toggle key: none / PK / FK"), {}, {}});
  // A new row starts empty. Clearing typingRow_ lets the next showing rewrite the row that was
  // being typed, along with the rest.
  connect(addAttribute_, &QToolButton::clicked, this, [this] {
    JsonArray items = attributesOf(shownElement());
    items.emplace_back("");
    typingRow_ = -1;
    write("attributes", Json(std::move(items)));
    attributes_->row(attributes_->count() - 1).field->setFocus();
  });
  // The key moves from the stored text, not from the field, so half-typed text in another row is
  // not mixed in.
  attributes_->onKey = [this](int i) {
    const JsonArray items = attributesOf(shownElement());
    if (i >= static_cast<int>(items.size())) return;
    typingRow_ = -1;
    writeAttribute(i, toggledAttributeKey(items[static_cast<std::size_t>(i)].stringOr("")));
  };
  // The field holds the text without its key; the key stays as it is.
  attributes_->onEdit = [this](int i, const QString& text) {
    // The text is composed with the key the row showed. For example, typing "id" in a row whose
    // key is PK stores "PK id".
    const JsonArray items = attributesOf(shownElement());
    if (i >= static_cast<int>(items.size())) return;
    typingRow_ = i;
    writeAttribute(i, composeAttribute(rowKeys_[static_cast<std::size_t>(i)], text.toStdString()));
  };
  // Done typing, the row shows the attribute as it reads back.
  attributes_->onFinish = [this](int i) {
    // Only the row being typed needs this. For example, "id " typed in a PK row is stored as "PK
    // id", and on finishing the field shows "id" without the space.
    if (typingRow_ != i) return;
    typingRow_ = -1;
    const JsonArray items = attributesOf(shownElement());
    if (i < static_cast<int>(items.size())) showRow(i, items[static_cast<std::size_t>(i)].stringOr(""));
  };
  // Removing shifts the later rows up, so no row keeps its typed text.
  attributes_->onRemove = [this](int i) {
    JsonArray items = attributesOf(shownElement());
    if (i >= static_cast<int>(items.size())) return;
    typingRow_ = -1;
    items.erase(items.begin() + i);
    write("attributes", Json(std::move(items)));
  };
  addGroup(QStringLiteral("Attributes"), attributes_, addAttribute_);

  start();
}

// Every field goes through writeSized with entityBoxSize, so an edit to the name or attributes
// also carries the box's size for that content.
void EntityPanel::write(const char* field, Json value) { writeSized(field, std::move(value), entityBoxSize); }

// i was already checked against this same array by the caller, so the index is in range.
void EntityPanel::writeAttribute(int i, const std::string& attribute) {
  JsonArray items = attributesOf(shownElement());
  items[static_cast<std::size_t>(i)] = Json(attribute);
  write("attributes", Json(std::move(items)));
}

// A different element makes the typing state stale. Resizing rowKeys_ keeps the keys of existing
// rows, and new rows start keyless. The row being typed is skipped only while its field, composed
// with its old key, equals the stored text. For example, "FK" typed into a keyless row is stored
// as "FK" and stays as typed, rather than splitting into a key FK with an empty field.
void EntityPanel::showElement(const Element& e, bool another) {
  if (another) typingRow_ = -1;
  showFieldText(name_, fromUtf8(e.string(Field::ObjectName)));
  const JsonArray& attributes = e.get(Field::Attributes).asArray();
  attributes_->setCount(static_cast<int>(attributes.size()));
  rowKeys_.resize(attributes.size());
  for (int i = 0; i < attributes_->count(); ++i) {
    const std::string_view stored = attributes[static_cast<std::size_t>(i)].stringOr("");
    const bool typedAsStored =
        composeAttribute(rowKeys_[static_cast<std::size_t>(i)], attributes_->row(i).field->text().toStdString()) ==
        stored;
    if (i == typingRow_ && typedAsStored) continue;
    showRow(i, stored);
  }
}

// The key is taken from the stored text, so rowKeys_ follows the store. The button's checked state
// is set here, which replaces whatever state the click gave it.
void EntityPanel::showRow(int i, std::string_view stored) {
  const AttributeKey split = splitAttributeKey(stored);
  rowKeys_[static_cast<std::size_t>(i)] = split.key;
  const MemberRow& row = attributes_->row(i);
  row.key->setText(split.key.empty() ? QStringLiteral("-") : fromUtf8(split.key));
  row.key->setChecked(!split.key.empty());
  attributes_->showText(i, fromUtf8(split.text));
}

}  // namespace plenk
