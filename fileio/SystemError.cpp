/*
 * Builds the wording for failed system calls from an errno value. SystemErrorText supplies the
 * trimmed description, which SystemFailure and the int forms of the file messages share; those
 * forms hand it to their string forms, which add the absolute path.
 */
#include "fileio/SystemError.h"

#include <filesystem>
#include <system_error>

namespace korvanix {

std::string SystemErrorText(int error) {
    std::string text = std::generic_category().message(error);
    while (!text.empty()) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would be cut as
        // control characters below 0x20.
        const unsigned char last = static_cast<unsigned char>(text.back());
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

EOSError SystemFailure(const char* call, int error) {
    return EOSError(SystemErrorText(error), error, SystemCallReason(call, error));
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Reported through the error code, not thrown, so a message can still show the path as given.
    if (error)
        return path;
    // Folds the text alone, without following symbolic links: /a/link/../b becomes /a/b wherever
    // link points.
    return absolute.lexically_normal().string();
}

std::string CannotOpenFileMessage(const std::string& path, int error) {
    return CannotOpenFileMessage(path, SystemErrorText(error));
}

std::string CannotOpenFileMessage(const std::string& path, const std::string& reason) {
    return "Cannot open file \"" + AbsolutePath(path) + "\". " + reason;
}

std::string CannotCreateFileMessage(const std::string& path, int error) {
    return CannotCreateFileMessage(path, SystemErrorText(error));
}

std::string CannotCreateFileMessage(const std::string& path, const std::string& reason) {
    return "Cannot create file \"" + AbsolutePath(path) + "\". " + reason;
}

}  // namespace korvanix
