/*
 * Recognises the failure texts that loading, converting or saving may raise, and finishes a text
 * for display.
 */
#include "convert/Errors.h"

namespace korvanix {

bool IsCatalogueMessage(const std::string& text) {
    using namespace messages;
    for (const char* fixed :
         {kBitmapNotValid, kIconNotValid, kStreamRead, kStreamWrite, kOutOfMemory, kOutOfResources}) {
        if (text == fixed)
            return true;
    }
    return text.starts_with("Cannot open file \"") || text.starts_with("Cannot create file \"");
}

std::string WithFullStop(const std::string& text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and get no full
    // stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        return text + ".";
    return text;
}

}  // namespace korvanix
