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
}  // namespace messages

}  // namespace korvanix
