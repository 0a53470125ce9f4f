// Writing a whole file so that the old one is never lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanix {

// Writes size bytes to a new temporary file in the target's folder, flushes
// it to disk and renames it over path. An existing file keeps its permission
// bits when replaced, and stays byte for byte as it was on any failure; no
// temporary file is left behind.
// Raises EFCreateError "Cannot create file ..." when the file cannot be
// created or replaced (missing folder, folder without write access, a
// read-only or otherwise unwritable existing file, a folder of that name),
// and EWriteError "Stream write error" when the data cannot all be written.
void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace korvanix
