// Fuzz target: the preferences document, read and written back (round trip).
// An input is a document, optionally followed by a NUL byte, a key, a NUL byte and a text that are
// then written to the store. Whatever the bytes, nothing throws, and what the store writes reads
// back to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/prefs.h"

namespace {

// The document in memory, as a browser's storage would hold it.
class MemoryStorage : public zy::PrefsStorage {
public:
    explicit MemoryStorage(std::string text, bool present) : text_(std::move(text)), present_(present) {}
    std::string name() const override { return "(memory)"; }
    Loaded load() override {
        Loaded l;
        if (present_) {
            l.status = Loaded::Found;
            l.text = text_;
        }
        return l;
    }
    bool save(const std::string& text, std::string&) override {
        text_ = text;
        present_ = true;
        return true;
    }
    bool setAside(std::string& where, std::string&) override {
        where = "(memory).corrupt";
        present_ = false;
        return true;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool present_;
};

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string doc = input.substr(0, cut);
    std::string key, text;
    if (cut != std::string::npos) {
        const size_t cut2 = input.find('\0', cut + 1);
        key = input.substr(cut + 1, cut2 == std::string::npos ? std::string::npos : cut2 - cut - 1);
        if (cut2 != std::string::npos) text = input.substr(cut2 + 1);
    }

    zy::Prefs prefs(std::make_unique<MemoryStorage>(doc, true), [](const std::string&) {});
    // Whatever loaded writes out and reads back unchanged.
    const std::string first = prefs.encode();
    zy::Prefs again(std::make_unique<MemoryStorage>(first, true), [](const std::string&) {});
    check(again.encode() == first);

    if (!key.empty()) {
        std::string said;
        auto storage = std::make_unique<MemoryStorage>(first, true);
        const MemoryStorage* stored = storage.get();
        zy::Prefs writer(std::move(storage), [&](const std::string& l) { said += l; });
        writer.setString(key, text);
        writer.setInt(key + "#", static_cast<int32_t>(size));
        // A text is stored as given, or refused with a log line when it is not UTF-8.
        check(writer.getString(key) == text || said.find("not valid UTF-8") != std::string::npos);
        // What was written to the storage reads back to the same store.
        zy::Prefs back(std::make_unique<MemoryStorage>(stored->text(), true), [](const std::string&) {});
        check(back.encode() == writer.encode());
        check(back.getString(key) == writer.getString(key));
    }
    return 0;
}
