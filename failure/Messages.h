// The texts of failures: every text a failure shows the user, in one place,
// so that the window and the converter say the same.
#pragma once

#include <string>

namespace korvanix {

// Message catalogue: the fixed texts of failures raised while loading,
// converting and saving.
namespace messages {
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kIconNotValid = "Icon image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kOutOfResources = "Out of system resources";
// For a failure of no known type.
inline constexpr const char* kUnknownFailure = "Unknown failure";
// The reason that ends "Cannot open file ..." and "Cannot create file ..."
// for a path that names a pipe, device or socket.
inline constexpr const char* kNotRegularFile = "Not a regular file";
// How the two texts that name a file begin, up to the path.
inline constexpr const char* kCannotOpenFileStart = "Cannot open file \"";
inline constexpr const char* kCannotCreateFileStart = "Cannot create file \"";

// Why a command of the file tree or the About window failed, on the second
// line of its failure text.
inline constexpr const char* kNoOpenHandler = "No program to open it is set up";
inline constexpr const char* kNoAddressHandler = "No program to open web addresses is set up";
inline constexpr const char* kNotCopiedKind = "Only files, folders and links can be copied";
inline constexpr const char* kCopyIntoItself = "A folder cannot be copied into itself";
// Why an entry cannot go to the trash when its volume has no trash folder
// this user may use.
inline constexpr const char* kNoTrashFolder = "There is no trash folder for this volume";
// Why a new name is refused before the system is asked.
inline constexpr const char* kNotAPlainName = "A name cannot be empty, \".\" or \"..\", nor hold \"/\" or NUL";
inline constexpr const char* kNameTaken = "An entry of that name exists";

// Starting the window program without a display.
inline constexpr const char* kNoDisplay = "no display available (set DISPLAY or run under a desktop session)";
}  // namespace messages

// "Cannot open file "%s". %s": the path, already made absolute against the
// current directory, and why.
std::string CannotOpenFileMessage(const std::string& absolutePath, const std::string& why);

// "Cannot create file "%s". %s", the same way.
std::string CannotCreateFileMessage(const std::string& absolutePath, const std::string& why);

// The system's description of an error number with trailing spaces, control
// characters and full stops removed.
std::string SystemErrorText(int error);

// A developer's reason for a failed system call: "open failed: errno 2".
std::string SystemCallReason(const char* call, int error);

// What failed, then why on a second line; what alone when why is empty.
std::string WithWhy(const std::string& what, const std::string& why);

// The file tree's and the About window's failures: "Open of %s failed",
// "Paste of %s failed", "Move of %s to Trash failed", "Rename to %s failed".
std::string OpenFailedMessage(const std::string& name);
std::string PasteFailedMessage(const std::string& names);
std::string MoveToTrashFailedMessage(const std::string& name);
std::string RenameFailedMessage(const std::string& typedName);

// The converter's refusals of a planned conversion, the names as shown:
// "Icon file %s would replace the bitmap %s" and "Icon file %s is also the
// output of %s".
std::string IconWouldReplaceBitmapMessage(const std::string& icon, const std::string& bitmap);
std::string IconAlsoOutputOfMessage(const std::string& icon, const std::string& bitmap);

// "cannot open the display (%s)": the toolkit's own first line of why.
std::string CannotOpenDisplayMessage(const std::string& why);

// What a program says when its answer on standard output did not all reach
// it: "write error: No space left on device".
std::string WriteErrorText(int error);

}  // namespace korvanix
