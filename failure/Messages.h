// The fixed texts of failures: every text a failure shows the user, in one
// place, so that the window and the converter say the same.
#pragma once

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
// Why a copy of the file tree was refused: pipes, devices and sockets are
// not copied, nor a folder into itself.
inline constexpr const char* kNotCopiedKind = "Only files, folders and links can be copied";
inline constexpr const char* kCopyIntoItself = "A folder cannot be copied into itself";
// Why an entry cannot go to the trash when its volume has no trash folder
// this user may use.
inline constexpr const char* kNoTrashFolder = "There is no trash folder for this volume";
}  // namespace messages

}  // namespace korvanix
