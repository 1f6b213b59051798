#pragma once
// Tables that cannot miss a value of a closed set. A table holds one row per
// value of an enum, in enum order, each row naming its value in a member:
//
//   constexpr auto kRows = enumTable<kToolCount>({
//       {Tool::Select, ...},
//       ...
//   }, &ToolRow::tool);
//
// enumTable is evaluated at compile time, so a forgotten, doubled or
// misordered row stops the build; a new enum value stops it until every
// table has its row. Lookups index the table directly.

#include <array>
#include <cstddef>
#include <utility>

namespace plenk {

// True when rows[i] names value i for every one of `count` values.
template <class Row, class Key, std::size_t N>
constexpr bool rowsInEnumOrder(const std::array<Row, N>& rows, Key Row::*key, std::size_t count) noexcept {
  if (N != count) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].*key != static_cast<Key>(i)) return false;
  }
  return true;
}

namespace detail {
template <class Row, std::size_t N, std::size_t... I>
constexpr std::array<Row, N> copyRows(const Row (&rows)[N], std::index_sequence<I...>) {
  return {{rows[I]...}};
}
}  // namespace detail

// The rows as a table, refusing to compile unless there is exactly one row
// per value in enum order. Rows are passed as a C array so their count is
// checked too.
template <std::size_t Count, class Row, class Key, std::size_t N>
consteval std::array<Row, Count> enumTable(const Row (&rows)[N], Key Row::*key) {
  static_assert(N == Count, "an enum table needs exactly one row per value of its enum");
  const std::array<Row, Count> table = detail::copyRows(rows, std::make_index_sequence<N>());
  // Reaching the throw makes the call not a constant expression: a build error.
  if (!rowsInEnumOrder(table, key, Count)) throw "enum table rows must follow the enum's order";
  return table;
}

// The row of `value`; a value past the enum (read from outside) takes the
// last row, which each enum keeps for what it does not know.
template <class Row, std::size_t Count, class Key>
constexpr const Row& enumRow(const std::array<Row, Count>& table, Key value) noexcept {
  const auto i = static_cast<std::size_t>(value);
  return table[i < Count ? i : Count - 1];
}

}  // namespace plenk
