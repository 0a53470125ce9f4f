// Decoding UTF-8 one sequence at a time, for showing file names, whose bytes
// need not be UTF-8 at all.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvanix {

struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;  // 0: the bytes at that place are no valid sequence
};

// The code point of the valid UTF-8 sequence starting at text[at] and its
// length in bytes. Overlong forms, surrogates, values past U+10FFFF and
// sequences cut short are not valid.
Utf8Sequence DecodeUtf8Sequence(std::string_view text, std::size_t at);

}  // namespace korvanix
