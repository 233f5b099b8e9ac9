// Reading what a player or another program handed in (a timeline, a recording, the best run) the
// way the preferences store reads its file: only a regular file (no FIFO, device or folder, also
// behind a symbolic link), never more than a limit, without waiting on a writer.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace zy::app {

enum class FileRead { found, missing, refused };

// The file's text, at most `maxBytes`; `why` says what is wrong (refused) or that it is missing.
FileRead readFileChecked(const std::string& path, size_t maxBytes, std::string& text, std::string& why);
// The same, false (with `why`) for a missing file too.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why);
// At most `maxBytes` of a stream (standard input); false with `why` beyond it.
bool readBounded(std::istream& in, size_t maxBytes, std::string& text, std::string& why);

}  // namespace zy::app
