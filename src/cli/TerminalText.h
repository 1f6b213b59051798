#pragma once
// Text from documents and arguments, made fit to print in a terminal.
//
// A label may hold anything: escape sequences that retitle or clear the
// terminal, NUL bytes, right-to-left overrides that make a line read
// differently than it is, or ten megabytes of keyword. Plain output shows
// such text one line per finding, with every control visible as an escape
// and long quoted names cut short. JSON output needs none of this: the JSON
// writer escapes controls itself and keeps texts whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace plenk {

// Longest quoted text a finding shows, in characters. Enough to tell any
// real name or keyword apart, while a pasted paragraph or a huge keyword
// keeps its finding to a line or two of a terminal.
inline constexpr std::size_t kQuotedTextMaxChars = 80;

// The text with every character a terminal would act on made visible:
// line breaks and tabs become spaces; other C0 controls, DEL and stray
// bytes that are not UTF-8 become \xNN; C1 controls, the bidirectional
// controls and the Unicode line and paragraph separators become \uNNNN.
std::string terminalSafe(std::string_view text);

// The text cut after maxChars characters, with "…" in place of the rest.
std::string shortened(std::string_view text, std::size_t maxChars = kQuotedTextMaxChars);

// A finding's message for a terminal: every stretch between two double
// quotation marks (the quoted names and keywords) shortened, then made safe.
// The fixed words of a message lie outside the quotes and are short, so
// only text from the document is ever cut, even when a name holds quotes.
std::string terminalMessage(std::string_view message);

}  // namespace plenk
