// The browser's preferences item in the page's localStorage.
#include "app/web/web_prefs.h"

#include "app/web/page_storage.h"

namespace zy::web {

// Maps the store's load, save, set-aside and notice operations onto page storage and console
// helpers, translating the read outcome into a Loaded status.
PrefsStorage::Loaded LocalStoragePrefs::load() {
    Loaded out;
    switch (storageGet(kItem, out.text, out.reason)) {
        case StorageRead::Blocked:
            out.status = Loaded::Blocked;
            break;
        case StorageRead::Found:
            out.status = Loaded::Found;
            break;
        // Assigns nothing, so the status stays as Loaded initialises it.
        case StorageRead::Missing:
            break;
    }
    return out;
}

bool LocalStoragePrefs::save(const std::string& text, std::string& why) { return storageSet(kItem, text, why); }

// The aside name is written to where before the move, so callers get it even when false comes
// back.
bool LocalStoragePrefs::setAside(std::string& where, std::string& why) {
    where = kAside;
    return storageMove(kItem, kAside, why);
}

void LocalStoragePrefs::notice(const std::string& line) { consoleWarn(line); }

}  // namespace zy::web
