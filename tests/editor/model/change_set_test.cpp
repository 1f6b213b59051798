/*
 * Tests diffElements in three ways. A table of small cases spells lists as words. A check makes
 * sure one list diffed against itself gives an empty set. Two seeded random runs compare results
 * against simple references. The Records helper caches one Element per word, so the same word
 * gives the same record on both sides and only differently spelled words give different records.
 * The first random run uses unique ids and checks exact adds and removes, reported edits and a
 * minimal set of moves. The second uses repeated ids and checks that reports are sound.
 */
#include "editor/model/ChangeSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace plenk {
namespace {

// Lists are spelled as words: "a" is the record of id a, "a'" and "a''" are
// other records of that id, "~a" a record of id a meant as a second,
// malformed copy. The same word is the same record in every list of a case.
class Records {
 public:
  // Each whitespace-separated word is resolved through record, so a word repeated in one list
  // yields the same record twice.
  ElementList list(const std::string& words) {
    std::vector<Element> out;
    std::istringstream in(words);
    for (std::string w; in >> w;) out.push_back(record(w));
    return ElementList(std::move(out));
  }

 private:
  // A cached word returns its stored record. Otherwise the id is the word with quotes and tildes
  // stripped, so "b", "b'" and "~b" share id b. The label keeps the whole word, so those records
  // differ in content.
  Element record(const std::string& word) {
    auto it = records_.find(word);
    if (it != records_.end()) return it->second;
    std::string id = word;
    id.erase(std::remove_if(id.begin(), id.end(), [](char c) { return c == '\'' || c == '~'; }), id.end());
    // "_" stands for a record whose id is the empty string.
    if (id == "_") id.clear();  // an element without an id
    const Element e(Json::object({{"id", id}, {"type", "rectangle"}, {"label", word}}));
    // The record is stored before it is returned, so every later use of the word in this Records
    // returns that same record.
    return records_.emplace(word, e).first->second;
  }
  // Keyed by the full word, including marks, and local to one Records object.
  std::map<std::string, Element> records_;
};

// Expected ids are written bare, so only "_" needs mapping, here to the empty id. No marks are
// stripped.
std::vector<std::string> ids(const std::string& words) {
  std::vector<std::string> out;
  std::istringstream in(words);
  for (std::string w; in >> w;) out.push_back(w == "_" ? std::string() : w);
  return out;
}

TEST(ChangeSet, Cases) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* added;
    const char* removed;
    const char* changed;
  };
  // Columns are the name, the before list, the after list, and the expected added, removed and
  // changed ids in report order. A reorder is reported as changed ids for the fewest moved
  // records. For example, "brought to front" reports only a. Swapping b for x in place counts as
  // one add and one remove, not a change.
  const Case cases[] = {
      {"nothing changed, another list", "a b c", "a b c", "", "", ""},
      {"both empty", "", "", "", "", ""},
      {"one dragged", "a b c d", "a b' c d", "", "", "b"},
      {"first and last edited", "a b c d", "a' b c d'", "", "", "a d"},
      {"appended", "a b", "a b c", "c", "", ""},
      {"inserted in front", "a b c", "x a b c", "x", "", ""},
      {"inserted between", "a b c", "a x y b c", "x y", "", ""},
      {"removed between", "a b c d", "a d", "", "b c", ""},
      {"all removed", "a b c", "", "", "a b c", ""},
      {"all new", "", "a b", "a b", "", ""},
      {"every record replaced", "a b c", "a' b' c'", "", "", "a b c"},
      {"removed and edited apart", "a b c d e", "a c d e'", "", "b", "e"},
      {"replaced by another id in place", "a b c", "a x c", "x", "b", ""},
      {"edited and added in one step", "a b c", "a b' c x", "x", "", "b"},
      {"brought to front", "a b c d", "b c d a", "", "", "a"},
      {"sent to back", "a b c d", "d a b c", "", "", "d"},
      {"one raised past two", "a b c d e", "a c d b e", "", "", "b"},
      {"moved and edited", "a b c d", "b c d a'", "", "", "a"},
      {"reversed ends with the middle in place", "a b c d e", "e b c d a", "", "", "e a"},
      {"a second record of an id appears", "a b", "a b ~a", "", "", "a"},
      {"a second record of an id goes", "a ~a b", "a b", "", "", "a"},
      {"one of two records of an id edited", "a ~a b", "a ~a' b", "", "", "a"},
      {"both records of a new id", "a", "a x ~x", "x x", "", ""},
      {"the same record listed twice, once dropped", "a a b", "a b", "", "", "a"},
      {"the same record listed twice, once added", "a b", "a b b", "", "", "b"},
      {"elements without ids", "_ a", "_' a", "", "", "_"},
  };
  for (const Case& c : cases) {
    // A fresh Records for each case keeps the same words in different cases from sharing records.
    Records r;
    const ChangeSet got = diffElements(r.list(c.before), r.list(c.after));
    std::vector<std::string> added = ids(c.added);
    // std::unique merges adjacent repeats, so the "x x" of "both records of a new id" expects x
    // only once in added.
    added.erase(std::unique(added.begin(), added.end()), added.end());
    EXPECT_EQ(got.added, added) << c.name;
    EXPECT_EQ(got.removed, ids(c.removed)) << c.name;
    EXPECT_EQ(got.changed, ids(c.changed)) << c.name;
  }
}

TEST(ChangeSet, TheVeryListIsEmptyWithoutLooking) {
  Records r;
  const ElementList list = r.list("a b c");
  // The same ElementList object is passed as both sides.
  EXPECT_TRUE(diffElements(list, list).empty());
}

// Against a plain reference on random edits of lists with unique ids: the
// added and removed ids are exact, every id whose record changed is reported,
// and the reported reorder is the smallest set of moves that explains the
// new order.
TEST(ChangeSet, AgreesWithAPlainReferenceOnRandomEdits) {
  // A fixed seed makes the 400 rounds the same on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::vector<Element> before;
    // Up to 29 records with ids "0".."n-1", each with v 0. Each round then makes up to 4 random
    // edits.
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) before.emplace_back(Json::object({{"id", std::to_string(i)}, {"v", 0}}));
    std::vector<Element> after = before;
    // New ids continue from n, so an inserted record never reuses an id and all ids stay unique.
    int next = n;
    const int edits = static_cast<int>(rng() % 5);
    for (int k = 0; k < edits; ++k) {
      // At is 0 on an empty list. The insert clamps it, and the other edits skip an empty list.
      const std::size_t at = after.empty() ? 0 : rng() % after.size();
      switch (rng() % 4) {
        case 0:
          after.insert(after.begin() + static_cast<std::ptrdiff_t>(std::min(at, after.size())),
                       Element(Json::object({{"id", std::to_string(next++)}})));
          break;
        case 1:
          if (!after.empty()) after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          // k + 1 is at least 1, so the edited record always differs from its v 0 original.
          if (!after.empty()) after[at] = after[at].with("v", k + 1);
          break;
        default:
          if (!after.empty()) {
            // The record is taken out and put back into one of size + 1 slots, which may be its
            // old place.
            const Element moved = after[at];
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(rng() % (after.size() + 1)), moved);
          }
      }
    }
    const ChangeSet got = diffElements(ElementList(before), ElementList(after));

    // With unique ids, each id maps to exactly one index on each side.
    std::map<std::string, std::size_t> beforeAt;
    std::map<std::string, std::size_t> afterAt;
    for (std::size_t i = 0; i < before.size(); ++i) beforeAt[std::string(before[i].id())] = i;
    for (std::size_t i = 0; i < after.size(); ++i) afterAt[std::string(after[i].id())] = i;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    std::set<std::string> edited;
    // In the reference, added ids come in after order. Ids on both sides whose records are not
    // sameAs count as edited.
    for (const Element& e : after) {
      const auto it = beforeAt.find(std::string(e.id()));
      if (it == beforeAt.end()) {
        added.emplace_back(e.id());
      } else if (!before[it->second].sameAs(e)) {
        edited.emplace(e.id());
      }
    }
    for (const Element& e : before) {
      if (!afterAt.count(std::string(e.id()))) removed.emplace_back(e.id());
    }
    EXPECT_EQ(got.added, added) << round;
    EXPECT_EQ(got.removed, removed) << round;
    const std::set<std::string> changed(got.changed.begin(), got.changed.end());
    // Got.changed must hold no id twice. It may hold moved ids beyond the edited ones.
    ASSERT_EQ(changed.size(), got.changed.size()) << round;
    for (const std::string& id : edited) EXPECT_TRUE(changed.count(id)) << round << " " << id;

    // The untouched records that keep their ids, in after order, by before
    // position: reported ids aside, the rest must rise, and no longer rising
    // run may exist (quadratic longest rising run).
    std::vector<std::size_t> kept;
    // Kept holds the before positions of unedited surviving records, in after order.
    // KeptUnreported holds those the diff left out of changed.
    std::vector<std::size_t> keptUnreported;
    for (const Element& e : after) {
      const auto it = beforeAt.find(std::string(e.id()));
      if (it == beforeAt.end() || !before[it->second].sameAs(e)) continue;
      kept.push_back(it->second);
      if (!changed.count(std::string(e.id()))) keptUnreported.push_back(it->second);
    }
    EXPECT_TRUE(std::is_sorted(keptUnreported.begin(), keptUnreported.end())) << round;
    // Run[i] is the longest strictly rising run ending at i. For kept {1, 2, 3, 0}, as in moving
    // the first record to the end, run is {1, 2, 3, 1}, so longest is 3.
    std::vector<std::size_t> run(kept.size(), 1);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (kept[j] < kept[i]) run[i] = std::max(run[i], run[j] + 1);
      }
      longest = std::max(longest, run[i]);
    }
    // The records left unreported must form a longest rising run. So the diff reports kept.size()
    // - longest moves: 4 - 3 = 1 in the example above.
    EXPECT_EQ(keptUnreported.size(), longest) << round;
    // Changed is exactly the edited ids plus the minimal number of moved ids.
    EXPECT_EQ(got.changed.size(), edited.size() + kept.size() - longest) << round;
  }
}

// Lists full of repeated ids, edited at random: every id whose records
// differ in any way is reported, in one list only, added and removed ids
// really are absent on the other side, and the records of unreported ids
// keep their order.
TEST(ChangeSet, SoundWithRepeatedIds) {
  // The five ids include the empty one, so lists of up to 12 records repeat ids often.
  std::mt19937 rng(3);
  const char* ids[] = {"a", "b", "c", "", "d"};
  for (int round = 0; round < 400; ++round) {
    std::vector<Element> before;
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) before.emplace_back(Json::object({{"id", ids[rng() % 5]}, {"n", i}}));
    if (n > 2 && rng() % 2) before.push_back(before[rng() % before.size()]);  // one record listed twice
    std::vector<Element> after = before;
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
      const std::size_t at = after.empty() ? 0 : rng() % after.size();
      switch (rng() % 4) {
        case 0:
          // At is below size, or 0 on an empty list, so this insert needs no clamp.
          after.insert(after.begin() + static_cast<std::ptrdiff_t>(at),
                       Element(Json::object({{"id", ids[rng() % 5]}, {"k", k}})));
          break;
        case 1:
          if (!after.empty()) after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          if (!after.empty()) after[at] = after[at].with("k", k);
          break;
        default:
          // Both indices may be the same, which leaves the list unchanged.
          if (!after.empty()) std::swap(after[at], after[rng() % after.size()]);
      }
    }
    const ChangeSet got = diffElements(ElementList(before), ElementList(after));

    // Each id maps to the identities of its records in list order. Comparing the two sequences
    // catches any add, drop, edit or reorder within that id.
    std::map<std::string, std::vector<const void*>> was;
    std::map<std::string, std::vector<const void*>> is;
    for (const Element& e : before) was[std::string(e.id())].push_back(e.identity());
    for (const Element& e : after) is[std::string(e.id())].push_back(e.identity());
    std::map<std::string, int> reported;
    for (const auto& id : got.added) {
      ++reported[id];
      // An added id may have no records before. A removed id may have none after.
      EXPECT_FALSE(was.count(id)) << round << " " << id;
    }
    for (const auto& id : got.removed) {
      ++reported[id];
      EXPECT_FALSE(is.count(id)) << round << " " << id;
    }
    for (const auto& id : got.changed) ++reported[id];
    std::set<std::string> all;
    for (const auto& [id, v] : was) all.insert(id);
    for (const auto& [id, v] : is) all.insert(id);
    // Every id whose record sequence differs is reported exactly once. No id appears more than
    // once across added, removed and changed.
    for (const std::string& id : all) {
      if (was[id] != is[id]) EXPECT_EQ(reported[id], 1) << round << " '" << id << "'";
      EXPECT_LE(reported[id], 1) << round << " '" << id << "'";
    }
    // Leaving out reported ids, the remaining records must appear in the same order, by identity,
    // on both sides.
    std::vector<const void*> keptBefore;
    std::vector<const void*> keptAfter;
    for (const Element& e : before) {
      if (!reported.count(std::string(e.id()))) keptBefore.push_back(e.identity());
    }
    for (const Element& e : after) {
      if (!reported.count(std::string(e.id()))) keptAfter.push_back(e.identity());
    }
    EXPECT_EQ(keptBefore, keptAfter) << round;
  }
}

}  // namespace
}  // namespace plenk
