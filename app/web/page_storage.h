// The page's localStorage, for the stores the browser build keeps there (the preferences, the best
// run): an item read, replaced whole or set aside, with the browser's reason when it refuses.
#pragma once

#include <string>

namespace zy::web {

enum class StorageRead { Found, Missing, Blocked };

// Reads `item`: Found with its text as UTF-8 (a lone UTF-16 surrogate kept as the three bytes it
// would take, which no UTF-8 reader accepts, so a text holding one is foreign everywhere),
// Missing, or Blocked (the storage switched off, not allowed) with the browser's reason in `why`.
StorageRead storageGet(const char* item, std::string& text, std::string& why);
// Replaces `item` whole; on failure (the quota) it stays as it was and `why` says so.
bool storageSet(const char* item, const std::string& text, std::string& why);
// Copies `item` to `aside` (replacing an older one there), then clears it; on failure nothing is
// removed and `why` says so.
bool storageMove(const char* item, const char* aside, std::string& why);
// One line on the browser's console, as a warning.
void consoleWarn(const std::string& line);

}  // namespace zy::web
