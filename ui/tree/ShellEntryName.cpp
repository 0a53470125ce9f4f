/*
 * Stores a name in a fixed 24-byte buffer or in a heap block the object owns, with the buffer's
 * last byte telling which.
 */
#include "ui/tree/ShellEntryName.h"

#include <cstring>

namespace korvanix {

TEntryName::TEntryName(std::string_view bytes) {
    if (bytes.size() <= kInPlace) {
        std::memcpy(room_, bytes.data(), bytes.size());
        // A name of 23 bytes fills indexes 0 to 22 and leaves its size at index 23.
        room_[kInPlace] = static_cast<char>(bytes.size());
        return;
    }
    const TApart apart{new char[bytes.size()], bytes.size()};
    std::memcpy(apart.bytes, bytes.data(), bytes.size());
    // With 8-byte pointers and sizes this takes bytes 0 to 15, clear of the mark in the last byte.
    std::memcpy(room_, &apart, sizeof apart);
    room_[kInPlace] = static_cast<char>(kApart);
}

TEntryName::~TEntryName() {
    if (IsApart())
        delete[] Apart().bytes;
}

// The new bytes are kept before the old ones go: they may be part of them.
TEntryName& TEntryName::operator=(std::string_view bytes) {
    TEntryName fresh(bytes);
    char swapped[kRoom];
    std::memcpy(swapped, room_, kRoom);
    std::memcpy(room_, fresh.room_, kRoom);
    // The old name now belongs to `fresh`, whose destructor frees it on return.
    std::memcpy(fresh.room_, swapped, kRoom);
    return *this;
}

std::string_view TEntryName::View() const {
    if (IsApart()) {
        const TApart apart = Apart();
        return {apart.bytes, apart.size};
    }
    return {room_, static_cast<unsigned char>(room_[kInPlace])};
}

TEntryName::TApart TEntryName::Apart() const {
    TApart apart{};
    std::memcpy(&apart, room_, sizeof apart);
    return apart;
}

}  // namespace korvanix
