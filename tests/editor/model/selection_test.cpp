#include <gtest/gtest.h>

#include "editor/model/Selection.h"
#include "support/ElementBuilders.h"

namespace plenk {
namespace {

Element element(const char* id, const char* group) {
  const Element e = test::record(id, "rectangle");
  return group ? e.with("groupId", group) : e;
}

TEST(ExpandToGroups, AddsTheOtherMembersOfTheGivenGroups) {
  const ElementList list({element("a", "g1"), element("b", nullptr), element("c", "g1"), element("d", "g2"),
                          element("e", "g2"), element("f", "g1")});
  using Ids = std::vector<std::string>;
  const struct {
    Ids in, out;
  } cases[] = {
      {{"b"}, {"b"}},                            // no group: unchanged
      {{"c"}, {"c", "a", "f"}},                  // the others in list order
      {{"e", "b"}, {"e", "b", "d"}},             // given ids first, as given
      {{"a", "d"}, {"a", "d", "c", "e", "f"}},   // two groups, no repeats
      {{"missing"}, {"missing"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(expandToGroups(list, c.in), c.out);
}

}  // namespace
}  // namespace plenk
