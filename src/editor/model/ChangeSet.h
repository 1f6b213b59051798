#pragma once
// What changed between two element lists, by id. Records are immutable and
// shared, so "unchanged" means "the very same record": an edit always makes a
// new record, and a list rebuilt around untouched records costs a pointer
// compare per record to tell apart.

#include <string>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

struct ChangeSet {
  // Ids only `after` holds, in `after` order.
  std::vector<std::string> added;
  // Ids only `before` holds, in `before` order.
  std::vector<std::string> removed;
  // Ids both hold whose records differ or whose place in the z-order moved
  // against the others, in `after` order.
  std::vector<std::string> changed;

  bool empty() const noexcept { return added.empty() && removed.empty() && changed.empty(); }
  friend bool operator==(const ChangeSet&, const ChangeSet&) = default;
};

// The changes that turn `before` into `after`. Each id is in at most one list.
//
// The cost beyond one pointer compare per element grows with the changes, not
// with the lists: a drag of one element among thousands costs microseconds.
// Adding or removing ids adds one pass over the lists' ids.
//
// A z-order change reports the fewest ids whose moves explain it (the others
// keep their order among themselves). An id held by several records (a
// malformed file) is reported as changed whenever any of its records
// changed, moved, came or went while another record kept the id.
ChangeSet diffElements(const ElementList& before, const ElementList& after);

}  // namespace plenk
