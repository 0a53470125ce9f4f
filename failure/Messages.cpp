/*
 * Puts failure texts together from fixed wording, names and the system's error descriptions. The
 * two messages that name a file share one helper, and SystemErrorText strips the end of the
 * system's text so that it can be followed by more text or by a full stop added later.
 */
#include "failure/Messages.h"

#include <system_error>

namespace korvanix {

namespace {

std::string NamingFile(const char* start, const std::string& absolutePath, const std::string& why) {
    // The start text already ends in the opening quote, so only the closing one is added here:
    // "/a/b.bmp" and "Not a regular file" give: Cannot open file "/a/b.bmp". Not a regular file
    return start + absolutePath + "\". " + why;
}

}  // namespace

std::string CannotOpenFileMessage(const std::string& absolutePath, const std::string& why) {
    return NamingFile(messages::kCannotOpenFileStart, absolutePath, why);
}

std::string CannotCreateFileMessage(const std::string& absolutePath, const std::string& why) {
    return NamingFile(messages::kCannotCreateFileStart, absolutePath, why);
}

std::string SystemErrorText(int error) {
    std::string text = std::generic_category().message(error);
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        // Bytes are compared as unsigned, since with a signed char the last byte of a UTF-8 letter
        // would be below 0x20 and be cut off.
        if (last == ' ' || last == '.' || last < 0x20 || last == 0x7F)
            text.pop_back();
        else
            break;
    }
    return text;
}

std::string SystemCallReason(const char* call, int error) {
    return std::string(call) + " failed: errno " + std::to_string(error);
}

std::string WithWhy(const std::string& what, const std::string& why) {
    // With an empty why no line break is added, so the text never ends in a blank second line.
    return why.empty() ? what : what + '\n' + why;
}

std::string OpenFailedMessage(const std::string& name) {
    return "Open of " + name + " failed";
}

std::string PasteFailedMessage(const std::string& names) {
    return "Paste of " + names + " failed";
}

std::string MoveToTrashFailedMessage(const std::string& name) {
    return "Move of " + name + " to Trash failed";
}

std::string RenameFailedMessage(const std::string& typedName) {
    return "Rename to " + typedName + " failed";
}

std::string IconWouldReplaceBitmapMessage(const std::string& icon, const std::string& bitmap) {
    return "Icon file " + icon + " would replace the bitmap " + bitmap;
}

std::string IconAlsoOutputOfMessage(const std::string& icon, const std::string& bitmap) {
    return "Icon file " + icon + " is also the output of " + bitmap;
}

std::string CannotOpenDisplayMessage(const std::string& why) {
    return "cannot open the display (" + why + ")";
}

std::string WriteErrorText(int error) {
    return "write error: " + SystemErrorText(error);
}

}  // namespace korvanix
