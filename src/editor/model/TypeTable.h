#pragma once
// Per-type tables that cannot miss a type (an enumTable, EnumTable.h): one
// row per ElementType, in enum order, each row naming its type in a member
// `type`:
//
//   constexpr auto kRows = typeTable<Row>({
//       {ElementType::Rectangle, ...},
//       ...
//       {ElementType::Unknown, ...},
//   });

#include <array>
#include <cstddef>

#include "editor/model/ElementType.h"
#include "editor/model/EnumTable.h"

namespace plenk {

template <class Row>
using TypeTable = std::array<Row, kElementTypeCount>;

// True when rows[i] is the row of type i for every type.
template <class Row, std::size_t N>
constexpr bool rowsInTypeOrder(const std::array<Row, N>& rows) noexcept {
  return rowsInEnumOrder(rows, &Row::type, kElementTypeCount);
}

// The rows as a table, refusing to compile unless there is exactly one row
// per type in enum order.
template <class Row, std::size_t N>
consteval TypeTable<Row> typeTable(const Row (&rows)[N]) {
  return enumTable<kElementTypeCount>(rows, &Row::type);
}

template <class Row>
constexpr const Row& rowFor(const TypeTable<Row>& table, ElementType type) noexcept {
  return enumRow(table, type);
}

}  // namespace plenk
