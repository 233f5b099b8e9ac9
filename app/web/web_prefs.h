// The preferences store of the browser build: the page's localStorage item "zirhli-yol/prefs"
// holds the same JSON document as the desktop's preferences file, written whenever the store
// writes. A value the store cannot use is kept under "zirhli-yol/prefs.corrupt" and the item
// cleared, so the store starts clean (a lone UTF-16 surrogate anywhere in it makes it such a value); a write the
// browser refuses (quota, storage switched off) leaves the item as it was. The store says either once on the console.
#pragma once

#include <string>

#include "platform/foundation/prefs.h"

namespace zy::web {

class LocalStoragePrefs : public PrefsStorage {
public:
    static constexpr const char* kItem = "zirhli-yol/prefs";
    static constexpr const char* kAside = "zirhli-yol/prefs.corrupt";

    std::string name() const override { return kItem; }
    Loaded load() override;
    bool save(const std::string& text, std::string& why) override;
    bool setAside(std::string& where, std::string& why) override;
    void notice(const std::string& line) override;
};

}  // namespace zy::web
