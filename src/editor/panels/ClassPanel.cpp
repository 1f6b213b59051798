/*
 * Builds the class box properties panel and turns each control edit into a store write. Attribute
 * and method lists are never kept locally. Each handler reads the current list from the shown
 * element, changes one entry and writes the whole list back through write, which adds the
 * recomputed box size. showElement runs the other way, filling the controls from the record. start
 * must come last in the constructor, after every control exists.
 */
#include "editor/panels/ClassPanel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/model/SceneStore.h"
#include "editor/model/Style.h"
#include "editor/model/TextMetrics.h"
#include "editor/panels/MemberRows.h"
#include "editor/widgets/SegmentedRow.h"

namespace plenk {

namespace {

bool classDiagram(const SceneState& s) { return s.diagramKind() == DiagramKind::Object; }

// A method entry as a record, whatever the file held in its place.
Json methodRecord(const Json& entry) {
  // Any non-object entry becomes an empty, non-abstract method, so editing it drops whatever it
  // held.
  if (entry.isObject()) return entry;
  return Json::object({{"text", Json("")}, {"abstract", Json(false)}});
}

JsonArray listOf(const std::optional<Element>& e, Field field) {
  // With no shown element the list is empty.
  return e ? e->get(field).asArray() : JsonArray{};
}

JsonArray replaced(const JsonArray& items, int i, Json value) {
  JsonArray out = items;
  // An index outside the list returns an unchanged copy; removed below does the same.
  if (i >= 0 && i < static_cast<int>(out.size())) out[static_cast<std::size_t>(i)] = std::move(value);
  return out;
}

JsonArray removed(const JsonArray& items, int i) {
  JsonArray out = items;
  if (i >= 0 && i < static_cast<int>(out.size())) out.erase(out.begin() + i);
  return out;
}

}  // namespace

bool ClassPanel::shownFor(const SceneState& state) { return showsSelection(state, classDiagram, ElementType::Object); }

ClassPanel::ClassPanel(SceneStore& store, const ThemeStore& theme, QWidget* parent)
    : ElementPanel(store, theme, QStringLiteral("Class"), classDiagram, ElementType::Object, parent) {
  setObjectName(QStringLiteral("class-panel"));

  name_ = new QLineEdit;
  connect(name_, &QLineEdit::textEdited, this,
          [this](const QString& text) { write("objectName", Json(text.toStdString())); });
  addGroup(QStringLiteral("Name"), name_);

  kind_ = new SegmentedRow(theme, {{QStringLiteral("Class"), Json("class")},
                                   {QStringLiteral("Abstract"), Json("abstract")},
                                   {QStringLiteral("Interface"), Json("interface")}});
  connect(kind_, &SegmentedRow::picked, this, [this](int index) { write("classKind", kind_->value(index)); });
  addGroup(QStringLiteral("Kind"), kind_);

  // Both lambdas read the shown element at call time, so each edit starts from the latest record
  // rather than the one shown when the panel was built.
  const auto attributeList = [this] { return listOf(shownElement(), Field::Attributes); };
  const auto methodList = [this] { return listOf(shownElement(), Field::Methods); };

  addAttribute_ = makeIconButton(QStringLiteral("+"), QStringLiteral("Add attribute"), nullptr);
  attributes_ = new MemberRows({QStringLiteral("+ name: Type"), false, {}, {}, {}});
  connect(addAttribute_, &QToolButton::clicked, this, [this, attributeList] {
    JsonArray items = attributeList();
    // A new attribute is an empty string.
    items.emplace_back("");
    write("attributes", Json(std::move(items)));
    // Moves the focus to the last row so typing goes into it.
    attributes_->row(attributes_->count() - 1).field->setFocus();
  });
  attributes_->onEdit = [this, attributeList](int i, const QString& text) {
    write("attributes", Json(replaced(attributeList(), i, Json(text.toStdString()))));
  };
  attributes_->onRemove = [this, attributeList](int i) { write("attributes", Json(removed(attributeList(), i))); };
  addGroup(QStringLiteral("Attributes"), attributes_, addAttribute_);

  addMethod_ = makeIconButton(QStringLiteral("+"), QStringLiteral("Add method"), nullptr);
  methods_ = new MemberRows(
      {QStringLiteral("+ method()"), false, {}, QStringLiteral("A"), QStringLiteral("Abstract method")});
  connect(addMethod_, &QToolButton::clicked, this, [this, methodList] {
    JsonArray items = methodList();
    // Methods are stored as records with text and an abstract flag, not as plain strings.
    items.push_back(Json::object({{"text", Json("")}, {"abstract", Json(false)}}));
    write("methods", Json(std::move(items)));
    methods_->row(methods_->count() - 1).field->setFocus();
  });
  methods_->onEdit = [this, methodList](int i, const QString& text) {
    const JsonArray& items = methodList();
    // An edit for a row past the stored list is ignored.
    if (i >= static_cast<int>(items.size())) return;
    const Json entry = methodRecord(items[static_cast<std::size_t>(i)]).with("text", Json(text.toStdString()));
    write("methods", Json(replaced(items, i, entry)));
  };
  methods_->onToggle = [this, methodList](int i) {
    const JsonArray& items = methodList();
    if (i >= static_cast<int>(items.size())) return;
    const Json record = methodRecord(items[static_cast<std::size_t>(i)]);
    // A missing flag reads as false, so the first toggle marks the method abstract.
    write("methods", Json(replaced(items, i, record.with("abstract", Json(!record["abstract"].asBool(false))))));
  };
  methods_->onRemove = [this, methodList](int i) { write("methods", Json(removed(methodList(), i))); };
  addGroup(QStringLiteral("Methods"), methods_, addMethod_);

  start();
}

// classBoxSize sees the record with this change applied, so the box grows or shrinks with its
// contents.
void ClassPanel::write(const char* field, Json value) { writeSized(field, std::move(value), classBoxSize); }

void ClassPanel::showElement(const Element& e, bool) {
  showFieldText(name_, fromUtf8(e.string(Field::ObjectName)));
  // A box without a stored kind shows as a plain class.
  kind_->setShownValue(Json(e.string(Field::ClassKind, "class")));

  const JsonArray& attributes = e.get(Field::Attributes).asArray();
  // The row count is set first so every index below has a row.
  attributes_->setCount(static_cast<int>(attributes.size()));
  for (int i = 0; i < attributes_->count(); ++i) {
    // Non-string attributes show as empty text.
    attributes_->showText(i, fromUtf8(attributes[static_cast<std::size_t>(i)].stringOr("")));
  }
  const JsonArray& methods = e.get(Field::Methods).asArray();
  methods_->setCount(static_cast<int>(methods.size()));
  for (int i = 0; i < methods_->count(); ++i) {
    const Json& m = methods[static_cast<std::size_t>(i)];
    methods_->showText(i, fromUtf8(m["text"].stringOr("")));
    // The toggle shows the abstract flag, false when missing.
    methods_->row(i).toggle->setChecked(m["abstract"].asBool(false));
  }
}

}  // namespace plenk
