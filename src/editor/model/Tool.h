#pragma once
// The tools the canvas can have current. The store only keeps which one is
// current; what each does (what it creates, its cursor, its palette entry)
// is a row of the canvas's tool table, which follows this order.

#include <cstddef>
#include <cstdint>

namespace plenk {

enum class Tool : std::uint8_t {
  Select,
  Hand,
  Rectangle,
  Ellipse,
  Diamond,
  Stadium,
  Parallelogram,
  Connector,
  Arrow,
  Line,
  Draw,
  Text,
  Image,  // the palette entry that inserts a picture; never made current by the palette
  Note,
  Object,
  Entity,
  Association,
  Aggregation,
  Composition,
  Inheritance,
  Implementation,
  ErConnect,
  MindCentral,
  MindBranch,
  MindCross,
};
inline constexpr std::size_t kToolCount = static_cast<std::size_t>(Tool::MindCross) + 1;

}  // namespace plenk
