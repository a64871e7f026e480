#pragma once
// How the tool prints identifiers and names taken from documents: control
// characters (U+0000 to U+001F, U+007F to U+009F) are written as "\uXXXX"
// (lower-case hex) and a backslash as "\\", so that a NUL or a line break
// inside a name neither cuts the line short nor makes two names look alike,
// and a TAB inside a name cannot pass for the TAB between columns.
#include <string>

namespace wfcli {

std::u16string EscapedText(const std::u16string& text);

// EscapedText in UTF-8, ready to print.
std::string PrintableText(const std::u16string& text);

}  // namespace wfcli
