#pragma once
// An Element is one drawable item of a diagram: an immutable record whose
// fields keep their order (the order they are written to the file in).
// Known fields are found through a per-record index; unknown fields stay in
// place untouched. Copies share the record.
//
// Getters never fail: an absent field or a field of the wrong type reads as
// the default the caller gives. A record read from a file may hold anything.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/model/ElementType.h"
#include "editor/model/Field.h"
#include "editor/model/Point.h"
#include "platform/json/Json.h"

namespace plenk {

class Element {
 public:
  using Patch = std::initializer_list<std::pair<Field, Json>>;

  // An empty record.
  Element();
  // Wraps any value read from a file; values that are not objects are kept
  // as they are and read as an element without fields.
  explicit Element(Json record);

  const Json& json() const noexcept;
  bool isRecord() const noexcept;

  bool has(Field field) const noexcept;
  // The field's value, or null when absent.
  const Json& get(Field field) const noexcept;
  const Json& get(std::string_view name) const noexcept;

  double number(Field field, double def = 0) const noexcept;
  std::string_view string(Field field, std::string_view def = {}) const noexcept;
  bool boolean(Field field, bool def = false) const noexcept;

  std::string_view id() const noexcept { return string(Field::Id); }
  // The `type` text as stored; unknown names ride along unchanged.
  std::string_view type() const noexcept { return string(Field::Type); }
  // The type resolved from that text when the record was built.
  ElementType elementType() const noexcept;
  double x() const noexcept { return number(Field::X); }
  double y() const noexcept { return number(Field::Y); }
  double width() const noexcept { return number(Field::Width); }
  double height() const noexcept { return number(Field::Height); }
  double angle() const noexcept { return number(Field::Angle); }
  // Null, absent or wrong-typed read as "no group".
  std::string_view groupId() const noexcept { return string(Field::GroupId); }

  // `points` as pairs; entries that are not pairs of numbers read as (0, 0).
  std::vector<Point> points() const;
  // The same, read once and kept with the record: a long line is measured,
  // indexed and painted many times over.
  const std::vector<Point>& pointList() const;
  // A list of outlines, each a list of pairs (the `subpaths` of a path).
  std::vector<std::vector<Point>> subpaths() const;
  // `pressures`; entries that are not numbers read as 0.5.
  std::vector<double> pressures() const;

  // A new record: patched fields replaced where they stand, new ones appended.
  Element with(Field field, Json value) const;
  Element with(Patch patch) const;
  Element with(std::string_view name, Json value) const;
  // A new record with every member of an object patch merged in order.
  Element merged(const Json& patch) const;
  Element without(Field field) const;

  // True when both are the very same record (no field compared).
  bool sameAs(const Element& other) const noexcept { return rec_ == other.rec_; }
  // The shared record's address: equal exactly when sameAs holds. For
  // ordering and hashing records, never for reading them.
  const void* identity() const noexcept { return rec_.get(); }
  friend bool operator==(const Element& a, const Element& b) noexcept;

 private:
  struct Record;
  explicit Element(std::shared_ptr<const Record> rec) : rec_(std::move(rec)) {}
  // A record whose type is already known (the patch left `type` alone).
  Element(Json record, ElementType kind);
  std::shared_ptr<const Record> rec_;
};

// Converts points back to the [[x, y], ...] form.
Json pointsToJson(const std::vector<Point>& points);

}  // namespace plenk
