#include "editor/model/ChangeSet.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace plenk {

namespace {

struct RecordAt {
  const void* record;
  std::uint32_t pos;
};

struct IdAt {
  std::string_view id;
  std::uint32_t pos;
};

// The same record in both lists: where it stands after, and before.
struct Kept {
  std::uint32_t after;
  std::uint32_t before;
};

bool byRecord(const RecordAt& l, const RecordAt& r) noexcept {
  return l.record != r.record ? std::less<>()(l.record, r.record) : l.pos < r.pos;
}

bool byId(const IdAt& l, const IdAt& r) noexcept { return l.id != r.id ? l.id < r.id : l.pos < r.pos; }

bool byPos(const IdAt& l, const IdAt& r) noexcept { return l.pos < r.pos; }

// Pairs the records both sides hold (the k-th occurrence before with the k-th
// after); what is left over goes to the rest lists.
void pairRecords(std::vector<RecordAt>& before, std::vector<RecordAt>& after, std::vector<Kept>& pairs,
                 std::vector<std::uint32_t>& restBefore, std::vector<std::uint32_t>& restAfter) {
  std::sort(before.begin(), before.end(), byRecord);
  std::sort(after.begin(), after.end(), byRecord);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && std::less<>()(before[i].record, after[j].record))) {
      restBefore.push_back(before[i++].pos);
    } else if (i == before.size() || std::less<>()(after[j].record, before[i].record)) {
      restAfter.push_back(after[j++].pos);
    } else {
      pairs.push_back({after[j++].pos, before[i++].pos});
    }
  }
}

// The pairs outside one longest run whose before positions rise in after
// order: moving exactly these explains the new order.
std::vector<Kept> outOfOrder(std::vector<Kept> kept) {
  std::sort(kept.begin(), kept.end(), [](const Kept& l, const Kept& r) { return l.after < r.after; });
  // tails[k]: index into kept of the smallest tail of a rising run of length k + 1.
  std::vector<std::uint32_t> tails;
  std::vector<std::int64_t> previous(kept.size(), -1);
  for (std::uint32_t i = 0; i < kept.size(); ++i) {
    auto at = std::lower_bound(tails.begin(), tails.end(), kept[i].before,
                               [&](std::uint32_t t, std::uint32_t v) { return kept[t].before < v; });
    if (at != tails.begin()) previous[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> inRun(kept.size(), false);
  for (std::int64_t k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[static_cast<std::size_t>(k)]) {
    inRun[static_cast<std::size_t>(k)] = true;
  }
  std::vector<Kept> moved;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!inRun[i]) moved.push_back(kept[i]);
  }
  return moved;
}

// Moves every candidate whose id some element of `list` holds to `changed`
// (at that element's position when the list is `after`).
void keepHeldIds(std::vector<IdAt>& candidates, const std::vector<Element>& list, bool listIsAfter,
                 std::vector<IdAt>& changed) {
  if (candidates.empty()) return;
  // One entry per id, at its first position.
  std::sort(candidates.begin(), candidates.end(), byId);
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const IdAt& l, const IdAt& r) { return l.id == r.id; }),
                   candidates.end());
  std::vector<bool> held(candidates.size(), false);
  std::vector<std::uint32_t> heldAt(candidates.size(), 0);
  for (std::uint32_t pos = 0; pos < list.size(); ++pos) {
    const std::string_view id = list[pos].id();
    auto it = std::lower_bound(candidates.begin(), candidates.end(), id,
                               [](const IdAt& c, std::string_view v) { return c.id < v; });
    if (it == candidates.end() || it->id != id) continue;
    const auto k = static_cast<std::size_t>(it - candidates.begin());
    if (!held[k]) heldAt[k] = pos;
    held[k] = true;
  }
  std::vector<IdAt> still;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (!held[k]) {
      still.push_back(candidates[k]);
    } else {
      changed.push_back({candidates[k].id, listIsAfter ? heldAt[k] : candidates[k].pos});
    }
  }
  candidates = std::move(still);
}

// Each id once, at its first position, in position order.
std::vector<std::string> orderedIds(std::vector<IdAt> ids) {
  std::sort(ids.begin(), ids.end(), byId);
  ids.erase(std::unique(ids.begin(), ids.end(), [](const IdAt& l, const IdAt& r) { return l.id == r.id; }),
            ids.end());
  std::sort(ids.begin(), ids.end(), byPos);
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (const IdAt& e : ids) out.emplace_back(e.id);
  return out;
}

}  // namespace

ChangeSet diffElements(const ElementList& before, const ElementList& after) {
  if (before.sameAs(after)) return {};
  const std::vector<Element>& b = before.items();
  const std::vector<Element>& a = after.items();

  // Only the window between the longest common head and tail can differ.
  std::size_t lo = 0;
  const std::size_t common = std::min(b.size(), a.size());
  while (lo < common && b[lo].sameAs(a[lo])) ++lo;
  std::size_t endB = b.size();
  std::size_t endA = a.size();
  while (endB > lo && endA > lo && b[endB - 1].sameAs(a[endA - 1])) {
    --endB;
    --endA;
  }
  if (lo == endB && lo == endA) return {};

  // Records not at the same place on both sides. When the window has the
  // same length on both, records still in place need no more work.
  const bool aligned = endB - lo == endA - lo;
  std::vector<RecordAt> looseBefore;
  std::vector<RecordAt> looseAfter;
  for (std::size_t i = lo; i < endB; ++i) {
    if (!aligned || !b[i].sameAs(a[i])) looseBefore.push_back({b[i].identity(), static_cast<std::uint32_t>(i)});
  }
  for (std::size_t i = lo; i < endA; ++i) {
    if (!aligned || !b[i].sameAs(a[i])) looseAfter.push_back({a[i].identity(), static_cast<std::uint32_t>(i)});
  }
  std::vector<Kept> moved;
  std::vector<std::uint32_t> restBefore;
  std::vector<std::uint32_t> restAfter;
  pairRecords(looseBefore, looseAfter, moved, restBefore, restAfter);

  std::vector<IdAt> changed;
  if (!moved.empty()) {
    // Records found elsewhere in the list: which of them changed places
    // against the others, those in place included.
    if (aligned) {
      for (std::size_t i = lo; i < endB; ++i) {
        if (b[i].sameAs(a[i])) moved.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i)});
      }
    }
    for (const Kept& k : outOfOrder(std::move(moved))) changed.push_back({a[k.after].id(), k.after});
  }

  // The remaining records, by id: an id on both sides got a new record.
  std::vector<IdAt> idsBefore;
  std::vector<IdAt> idsAfter;
  for (const std::uint32_t i : restBefore) idsBefore.push_back({b[i].id(), i});
  for (const std::uint32_t i : restAfter) idsAfter.push_back({a[i].id(), i});
  std::sort(idsBefore.begin(), idsBefore.end(), byId);
  std::sort(idsAfter.begin(), idsAfter.end(), byId);
  std::vector<IdAt> added;
  std::vector<IdAt> removed;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < idsBefore.size() || j < idsAfter.size()) {
    if (j == idsAfter.size() || (i < idsBefore.size() && idsBefore[i].id < idsAfter[j].id)) {
      removed.push_back(idsBefore[i++]);
    } else if (i == idsBefore.size() || idsAfter[j].id < idsBefore[i].id) {
      added.push_back(idsAfter[j++]);
    } else {
      const std::string_view id = idsAfter[j].id;
      changed.push_back(idsAfter[j]);
      while (i < idsBefore.size() && idsBefore[i].id == id) ++i;
      while (j < idsAfter.size() && idsAfter[j].id == id) ++j;
    }
  }
  // An id that seems new or gone while an untouched record on the other
  // side still holds it is doubled in one list: report it as changed.
  keepHeldIds(added, b, false, changed);
  keepHeldIds(removed, a, true, changed);

  ChangeSet out;
  out.added = orderedIds(std::move(added));
  out.removed = orderedIds(std::move(removed));
  out.changed = orderedIds(std::move(changed));
  return out;
}

}  // namespace plenk
