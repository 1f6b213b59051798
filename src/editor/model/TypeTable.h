#pragma once
// Per-type tables that cannot miss a type. A table holds one row per
// ElementType, in enum order, each row naming its type in a member `type`:
//
//   constexpr auto kRows = typeTable<Row>({
//       {ElementType::Rectangle, ...},
//       ...
//       {ElementType::Unknown, ...},
//   });
//
// typeTable is evaluated at compile time, so a forgotten, doubled or
// misordered row stops the build; a new enum value stops it until every
// table has its row. Lookups index the table directly.

#include <array>
#include <cstddef>
#include <utility>

#include "editor/model/ElementType.h"

namespace plenk {

template <class Row>
using TypeTable = std::array<Row, kElementTypeCount>;

// True when rows[i] is the row of type i for every type.
template <class Row, std::size_t N>
constexpr bool rowsInTypeOrder(const std::array<Row, N>& rows) noexcept {
  if (N != kElementTypeCount) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].type != static_cast<ElementType>(i)) return false;
  }
  return true;
}

// The rows as a table, refusing to compile unless there is exactly one row
// per type in enum order. Rows are passed as a C array so their count is
// checked too.
namespace detail {
template <class Row, std::size_t N, std::size_t... I>
constexpr TypeTable<Row> copyRows(const Row (&rows)[N], std::index_sequence<I...>) {
  return {{rows[I]...}};
}
}  // namespace detail

template <class Row, std::size_t N>
consteval TypeTable<Row> typeTable(const Row (&rows)[N]) {
  static_assert(N == kElementTypeCount, "a per-type table needs exactly one row per ElementType");
  const TypeTable<Row> table = detail::copyRows(rows, std::make_index_sequence<N>());
  // Reaching the throw makes the call not a constant expression: a build error.
  if (!rowsInTypeOrder(table)) throw "per-type table rows must follow ElementType order";
  return table;
}

template <class Row>
constexpr const Row& rowFor(const TypeTable<Row>& table, ElementType type) noexcept {
  const auto i = static_cast<std::size_t>(type);
  return table[i < kElementTypeCount ? i : kElementTypeCount - 1];
}

}  // namespace plenk
