// The bytes of an entry's name as a node of the file tree keeps them: most
// names are short, so up to 23 bytes are kept in place, in the room a
// pointer and a size would take; a longer name is kept apart, exactly sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvanix {

class TEntryName {
public:
    TEntryName() = default;
    explicit TEntryName(std::string_view bytes);
    ~TEntryName();
    TEntryName(const TEntryName&) = delete;
    TEntryName& operator=(const TEntryName&) = delete;

    TEntryName& operator=(std::string_view bytes);
    std::string_view View() const;

private:
    static constexpr std::size_t kRoom = 24;
    // The last byte holds the size of a name kept in place, or kApart; a name
    // kept apart has its pointer and size at the front.
    static constexpr std::size_t kInPlace = kRoom - 1;
    static constexpr unsigned char kApart = 0xff;
    struct TApart {
        char* bytes;
        std::size_t size;
    };
    bool IsApart() const { return static_cast<unsigned char>(room_[kInPlace]) == kApart; }
    TApart Apart() const;

    alignas(TApart) char room_[kRoom] = {};
};

}  // namespace korvanix
