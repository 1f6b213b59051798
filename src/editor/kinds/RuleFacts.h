#pragma once
// What a kind's rules read from each element, kept from one run to the next.
//
// Rules run on every change of a large diagram, and reading a record means
// following several pointers into memory the processor has long forgotten.
// So each rule set keeps its own small fact per element, in one contiguous
// list, and after an edit reads only the records it has not seen: a record
// shared with the previous list (the same record, not merely an equal one)
// keeps its fact, found at its old position or one a few places away when
// elements were inserted, removed or moved before it. Ids are looked up in a
// table over the facts, rebuilt only when some position's id changed.
//
// A Fact has `std::string id`, `bool indexed() const` (whether its id is
// entered in the table) and equality. It holds everything its rules' findings
// depend on, so findings kept for one version stay right for as long as the
// version holds (moving a shape in a flowchart changes no fact). A Fact may
// also have `bool sameShape(const Fact&) const`, comparing only part of it:
// what is made from that part is kept for as long as the shape version
// holds. Instances are per thread and per rule set.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/ElementList.h"

namespace plenk {

template <class Fact>
class RuleFacts {
 public:
  // Brings the facts up to date with `elements`; make(element) reads a fact.
  template <class Make>
  void update(const ElementList& elements, Make&& make) {
    if (list_.sameAs(elements) && facts_.size() == elements.size()) return;
    if (replaceInPlace(elements, make)) return;
    const std::size_t n = elements.size();
    const std::size_t oldSize = facts_.size();
    std::vector<Fact> next;
    next.reserve(n);
    std::vector<bool> taken(oldSize, false);
    bool idsKept = n == oldSize;
    bool factsKept = idsKept;
    bool shapeKept = idsKept;
    long shift = 0;  // where the last shared record stood, relative to its new place
    for (std::size_t i = 0; i < n; ++i) {
      const Element& e = elements[i];
      std::optional<std::size_t> from;
      for (const long d : {shift, shift + 1, shift - 1}) {
        const long j = static_cast<long>(i) + d;
        if (j < 0 || j >= static_cast<long>(oldSize) || taken[j] || !e.sameAs(list_[j])) continue;
        from = static_cast<std::size_t>(j);
        shift = d;
        break;
      }
      if (from) {
        taken[*from] = true;
        next.push_back(std::move(facts_[*from]));
        idsKept = idsKept && *from == i;
        factsKept = factsKept && *from == i;
        shapeKept = shapeKept && *from == i;
        continue;
      }
      next.push_back(make(e));
      // While ids are kept, the old fact here is still in place: nothing
      // before i was taken from elsewhere.
      if (idsKept) {
        const Fact& old = facts_[i];
        idsKept = !taken[i] && old.id == next.back().id && old.indexed() == next.back().indexed();
      }
      factsKept = factsKept && idsKept && facts_[i] == next.back();
      shapeKept = shapeKept && idsKept && sameShape(facts_[i], next.back());
    }
    facts_ = std::move(next);
    list_ = elements;
    if (!idsKept) buildTable();
    if (!factsKept) ++version_;
    if (!shapeKept) ++shapeVersion_;
  }

  // Changes whenever some fact does; findings made for one version hold
  // until it changes.
  std::uint64_t version() const noexcept { return version_; }
  // Changes whenever some fact's shape does.
  std::uint64_t shapeVersion() const noexcept { return shapeVersion_; }

  const ElementList& elements() const noexcept { return list_; }
  const std::vector<Fact>& facts() const noexcept { return facts_; }

  // The first position whose indexed fact has the id.
  std::optional<std::uint32_t> find(std::string_view id) const noexcept {
    if (id.empty() || slots_.empty()) return std::nullopt;
    const std::uint32_t hash = hashOf(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
      const Slot& slot = slots_[k];
      if (slot.pos == kNoPosition) return std::nullopt;
      if (slot.hash == hash && facts_[slot.pos].id == id) return slot.pos;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t pos;
  };
  static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;

  // An edit that replaced a few records where they stand (a drag step, a
  // typed name) rereads those alone and leaves the other facts in place.
  // False, having changed nothing, for any other edit.
  template <class Make>
  bool replaceInPlace(const ElementList& elements, Make& make) {
    constexpr std::size_t kFewReplaced = 64;
    if (elements.size() != facts_.size()) return false;
    std::vector<std::size_t> replaced;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].sameAs(list_[i])) continue;
      if (replaced.size() == kFewReplaced) return false;
      replaced.push_back(i);
    }
    bool idsKept = true, factsKept = true, shapeKept = true;
    for (std::size_t i : replaced) {
      Fact fresh = make(elements[i]);
      Fact& old = facts_[i];
      idsKept = idsKept && old.id == fresh.id && old.indexed() == fresh.indexed();
      factsKept = factsKept && old == fresh;
      shapeKept = shapeKept && sameShape(old, fresh);
      old = std::move(fresh);
    }
    list_ = elements;
    if (!idsKept) buildTable();
    if (!factsKept) ++version_;
    if (!shapeKept || !idsKept) ++shapeVersion_;
    return true;
  }

  static bool sameShape(const Fact& a, const Fact& b) {
    if constexpr (requires { a.sameShape(b); }) {
      return a.sameShape(b);
    } else {
      return a == b;
    }
  }

  static std::uint32_t hashOf(std::string_view id) noexcept {
    const std::size_t h = std::hash<std::string_view>()(id);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
  }

  void buildTable() {
    std::size_t size = 16;
    while (size < 2 * facts_.size()) size *= 2;
    slots_.assign(size, Slot{0, kNoPosition});
    const std::size_t mask = size - 1;
    for (std::uint32_t i = 0; i < facts_.size(); ++i) {
      const Fact& f = facts_[i];
      if (!f.indexed() || f.id.empty()) continue;
      const std::uint32_t hash = hashOf(f.id);
      for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
        Slot& slot = slots_[k];
        if (slot.pos == kNoPosition) {
          slot = {hash, i};
          break;
        }
        if (slot.hash == hash && facts_[slot.pos].id == f.id) break;  // the first keeps the id
      }
    }
  }

  ElementList list_;
  std::vector<Fact> facts_;
  std::uint64_t version_ = 1;
  std::uint64_t shapeVersion_ = 1;
  std::vector<Slot> slots_;
};

// Something made from one version of a rule set's facts, such as its findings.
template <class T>
struct FactsMemo {
  std::uint64_t version = 0;  // no version: facts start at 1
  std::string tag;            // what else it was made for (a notation)
  T value{};

  template <class Make>
  const T& get(std::uint64_t factsVersion, std::string_view madeFor, Make&& make) {
    if (version != factsVersion || tag != madeFor) {
      value = make();
      version = factsVersion;
      tag = std::string(madeFor);
    }
    return value;
  }
};

}  // namespace plenk
