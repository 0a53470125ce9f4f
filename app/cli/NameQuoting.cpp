/*
 * Decides whether a name can be shown as it is and, if not, rewrites it as one line of printable
 * text in $'...' form. NeedsQuoting and ShellQuoted walk the name by the same UTF-8 sequences and
 * the same control tests. The three functions after them differ only in what they put around a
 * name that needs no escaping.
 */
#include "app/cli/NameQuoting.h"

#include <cstdio>

#include "fileio/Utf8.h"

namespace korvanix::cli {

namespace {

// The length of the valid UTF-8 sequence at the start of text[at...], or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
    return DecodeUtf8Sequence(text, at).length;
}

// U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is already outside
// the range.
bool IsC1Control(const std::string& text, std::size_t at, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

bool IsC0Control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The backslash, three digits and the terminator fill the five bytes. The fixed width matters:
// byte 1 before the character 7 gives \0017, where a shorter escape would take the 7 as one of its
// digits.
void AppendOctal(std::string& out, unsigned char byte) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "\\%03o", unsigned(byte));
    out += digits;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\a':
            out += "\\a";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\v':
            out += "\\v";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        // An unescaped quote would end the $'...' string early, and a bare backslash would start
        // an escape.
        case '\'':
            out += "\\'";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            if (IsC0Control(byte))
                AppendOctal(out, byte);
            else
                out += char(byte);
    }
}

}  // namespace

bool NeedsQuoting(const std::string& name) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8SequenceLength(name, at);
        if (length == 0 || IsC1Control(name, at, length) ||
            (length == 1 && IsC0Control(static_cast<unsigned char>(name[at]))))
            return true;
        // The length is at least 1 here, since 0 has returned above, so the loop moves on.
        at += length;
    }
    return false;
}

std::string ShellQuoted(const std::string& name) {
    std::string out = "$'";
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8SequenceLength(name, at);
        // An invalid byte is escaped alone and decoding resumes at the very next byte, so valid
        // text after it stays readable. A C1 control loses both its bytes: U+0085 becomes
        // \302\205.
        if (length == 0 || IsC1Control(name, at, length)) {
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i)
                AppendOctal(out, static_cast<unsigned char>(name[at + i]));
            at += bytes;
        } else if (length == 1) {
            AppendEscaped(out, static_cast<unsigned char>(name[at++]));
        } else {
            out.append(name, at, length);
            at += length;
        }
    }
    return out + "'";
}

std::string ShownName(const std::string& name) {
    return NeedsQuoting(name) ? ShellQuoted(name) : name;
}

std::string QuotedName(const std::string& name) {
    return NeedsQuoting(name) ? ShellQuoted(name) : "\"" + name + "\"";
}

std::string SingleQuoted(const std::string& text) {
    return NeedsQuoting(text) ? ShellQuoted(text) : "'" + text + "'";
}

}  // namespace korvanix::cli
