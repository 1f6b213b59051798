/*
 * Checks toolForKey against a letter table written out in full for every diagram kind and notation
 * pair. Each letter a to z, in lower and upper case, must give exactly the listed tool or none at
 * all. Digits, space, '-' and brackets must never give a tool. keyTool converts the kind and
 * notation texts to their enums and turns the result back into a tool name, so failures print
 * readable names.
 */
#include "editor/canvas/keys/ToolKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ToolNames.h"

namespace plenk {
namespace {

// The tool a letter chooses for a document's kind and notation texts.
std::optional<std::string_view> keyTool(std::string_view kind, std::string_view notation, char letter) {
  const std::optional<Tool> tool = toolForKey(diagramKindOf(kind), erNotationOf(notation), letter);
  if (!tool) return std::nullopt;
  return toolName(*tool);
}

// Each pair is a lower-case letter and the name of the tool it must choose. Letters not listed
// must choose nothing.
struct KeyMap {
  std::string_view kind;
  std::string_view notation;
  std::vector<std::pair<char, std::string_view>> keys;
};

// Every kind's keys, written out in full: a key missing here or bound to the
// wrong tool shows up as a difference, whatever the palettes say.
const KeyMap kKeyMaps[] = {
    {"freestyle", "crowsfoot",
     {{'v', "select"}, {'h', "hand"}, {'r', "rectangle"}, {'d', "diamond"}, {'o', "ellipse"}, {'a', "arrow"},
      {'l', "line"}, {'p', "draw"}, {'t', "text"}, {'n', "note"}}},
    {"flowchart", "crowsfoot",
     {{'v', "select"}, {'h', "hand"}, {'r', "stadium"}, {'p', "rectangle"}, {'d', "diamond"},
      {'i', "parallelogram"}, {'c', "connector"}, {'a', "arrow"}, {'t', "text"}, {'n', "note"}}},
    {"object", "crowsfoot",
     {{'v', "select"}, {'h', "hand"}, {'o', "object"}, {'a', "association"}, {'g', "aggregation"},
      {'c', "composition"}, {'i', "inheritance"}, {'m', "implementation"}, {'t', "text"}, {'n', "note"}}},
    {"er", "crowsfoot",
     {{'v', "select"}, {'h', "hand"}, {'e', "entity"}, {'a', "erConnect"}, {'t', "text"}, {'n', "note"}}},
    {"er", "chen",
     {{'v', "select"}, {'h', "hand"}, {'e', "rectangle"}, {'r', "diamond"}, {'b', "ellipse"}, {'l', "line"},
      {'t', "text"}, {'n', "note"}}},
    {"mindmap", "crowsfoot",
     {{'v', "select"}, {'h', "hand"}, {'c', "mindCentral"}, {'b', "mindBranch"}, {'x', "mindCross"},
      {'n', "note"}}},
    // Kinds without keys of their own draw freely.
    {"sequence", "chen",
     {{'v', "select"}, {'h', "hand"}, {'r', "rectangle"}, {'d', "diamond"}, {'o', "ellipse"}, {'a', "arrow"},
      {'l', "line"}, {'p', "draw"}, {'t', "text"}, {'n', "note"}}},
};

// For a letter missing from the map, expected stays empty, so any tool bound to it fails the test.
TEST(ToolKeys, EveryKindMapsExactlyItsLettersInEitherCase) {
  for (const KeyMap& map : kKeyMaps) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      std::optional<std::string_view> expected;
      for (const auto& [key, tool] : map.keys) {
        if (key == letter) expected = tool;
      }
      // Shifts the letter into upper case by its distance from 'a'; for example, 'r' gives 'R'.
      const char upper = static_cast<char>(letter - 'a' + 'A');
      EXPECT_EQ(keyTool(map.kind, map.notation, letter), expected) << map.kind << " " << map.notation << " " << letter;
      EXPECT_EQ(keyTool(map.kind, map.notation, upper), expected) << map.kind << " " << map.notation << " " << upper;
    }
  }
}

TEST(ToolKeys, NoKeyInsertsAPicture) {
  // The string view covers the ten digits, space, '-', '[' and ']'. Each is checked in freestyle
  // and in a mind map with an empty notation.
  for (char c : std::string_view("0123456789 -[]")) {
    EXPECT_EQ(keyTool("freestyle", "", c), std::nullopt) << c;
    EXPECT_EQ(keyTool("mindmap", "", c), std::nullopt) << c;
  }
}

}  // namespace
}  // namespace plenk
