// File names in the converter's messages, quoted the way GNU tools quote
// them when they could upset a terminal or split a line.
#pragma once

#include <string>

namespace korvanix::cli {

// Whether the name holds a control character (C0, DEL or C1) or bytes that
// are not UTF-8.
bool NeedsQuoting(const std::string& name);

// The name in shell quoting, $'...', with \n, \t and the like for the usual
// control characters, \' and \\, and three octal digits for every other
// byte that needs it.
std::string ShellQuoted(const std::string& name);

// The name as a message shows it: as it is, or shell quoted when it needs it.
std::string ShownName(const std::string& name);

// The name within double quotes, or shell quoted (without them) when it
// needs it.
std::string QuotedName(const std::string& name);

// The text within single quotes, or shell quoted when it needs it.
std::string SingleQuoted(const std::string& text);

}  // namespace korvanix::cli
