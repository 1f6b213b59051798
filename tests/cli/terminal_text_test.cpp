/*
 * Tests the terminal text helpers. `terminalSafe` turns each control, bidirectional or separator
 * character into a visible escape and each stray byte into `\xNN`. `shortened` cuts text to a
 * number of characters and appends an ellipsis. `terminalMessage` applies both, cutting first and
 * escaping second, only to the quoted pieces of a message.
 */
#include <gtest/gtest.h>

#include "cli/TerminalText.h"

namespace plenk {
namespace {

TEST(TerminalText, EveryControlIsShownAsAnEscape) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"a title and a clear screen", "\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"NUL, DEL and the other C0 controls", std::string("a\0b\x7f\x01\x1f", 6), "a\\x00b\\x7F\\x01\\x1F"},
      {"line breaks and tabs keep the line", "one\r\ntwo\tthree", "one  two three"},
      {"C1 controls, as UTF-8 and as stray bytes", "\xc2\x9b" "2J \x9b" "2J \xc2\x85", "\\u009B2J \\x9B2J \\u0085"},
      {"bidirectional overrides, isolates and marks",
       "\u202etxt.exe \u2066x\u2069 \u200f\u061c", "\\u202Etxt.exe \\u2066x\\u2069 \\u200F\\u061C"},
      {"line and paragraph separators", "a\u2028b\u2029", "a\\u2028b\\u2029"},
      {"stray and malformed bytes", "\xff \xc3 \xe2\x82 \xc0\xaf \xed\xa0\x80",
       "\\xFF \\xC3 \\xE2\\x82 \\xC0\\xAF \\xED\\xA0\\x80"},
      {"ordinary text of any script stays", "Größe → 大きさ 🙂 \"q\" \\", "Größe → 大きさ 🙂 \"q\" \\"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminalSafe(c.text), c.shown) << c.name;
}

// With no limit given, `shortened` keeps exactly `kQuotedTextMaxChars` characters unchanged and
// cuts one more. Given a limit, "ééé€" (4 characters, 9 bytes) keeps 3. Each invalid byte counts
// as one character.
TEST(TerminalText, LongQuotedTextsAreCutInCharactersWithAnEllipsis) {
  const std::string limit(kQuotedTextMaxChars, 'x');
  EXPECT_EQ(shortened(limit), limit);
  EXPECT_EQ(shortened(limit + "y"), limit + "…");
  EXPECT_EQ(shortened("ééé€", 3), "ééé…");  // characters, not bytes
  EXPECT_EQ(shortened("\xff\xff\xff", 2), "\xff\xff…");

  const std::string huge(10'000'000, 'k');
  const std::string cut = std::string(kQuotedTextMaxChars, 'k') + "…";
  // Only the quoted keyword is cut, so a ten-million-character name leaves the rest of the message
  // intact.
  EXPECT_EQ(terminalMessage("Keyword \"" + huge + "\" is longer than 20 characters"),
            "Keyword \"" + cut + "\" is longer than 20 characters");
  // A name holding quotation marks: only its own pieces are cut, so the
  // words of the message survive.
  EXPECT_EQ(terminalMessage("Process \"a\"" + huge + "\" has no incoming arrow"),
            "Process \"a\"" + cut + "\" has no incoming arrow");
  // Cut first, then escaped: an escape is never split.
  EXPECT_EQ(terminalMessage("\"" + std::string(kQuotedTextMaxChars - 1, 'x') + "\x1b\x1b\""),
            "\"" + std::string(kQuotedTextMaxChars - 1, 'x') + "\\x1B…\"");
}

}  // namespace
}  // namespace plenk
