// The language, the table's texts and the language switch.
#include "game/flow/language.h"

#include <algorithm>

#include "game/common/keys.h"
#include "platform/engine/services.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/prefs.h"
#include "platform/scene/scene.h"

namespace zy::game {

namespace {

// A table without languages counts as no table, which is what lets the code below use
// languages.front() and divide by languages.size().
const TextTable* tabloVarsa(Scene& scene) {
    const TextTable* t = TextTable::of(scene);
    return t && !t->languages.empty() ? t : nullptr;
}

const TextTable& tablo(Script& s) {
    if (const TextTable* t = tabloVarsa(s.object().scene())) return *t;
    throw MissingReference("the scene has no table of texts (a TextTable)");
}

// A missing or unknown choice falls back to the table's first language; the stored value is left
// as it is.
std::string seçilen(const TextTable& t, const Prefs& prefs) {
    const std::string stored = prefs.getString(keys::Dil);
    return t.has(stored) ? stored : t.languages.front();
}

}  // namespace

std::string dil(Script& s) { return seçilen(tablo(s), s.object().scene().services().prefs); }

std::string metin(Script& s, const std::string& key) {
    const TextTable& t = tablo(s);
    if (const std::string* text = t.find(seçilen(t, s.object().scene().services().prefs), key)) return *text;
    throw MissingReference("the text table has no text '" + key + "'");
}

std::string metin(Script& s, const std::string& key, int64_t n) {
    std::string text = metin(s, key);
    // Only the first "{0}" (3 characters) is replaced: "{0}. sıra" with 7 becomes "7. sıra". A
    // text without it comes back unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

void yaz(Script& s, Text& t, const std::string& key) {
    // Looked up first: if the entry is missing this throws, and the text keeps both its old words
    // and its old key.
    t.text = metin(s, key);
    t.key = key;
}

const std::string* metinVarsa(Scene& scene, const Prefs& prefs, const std::string& key) {
    const TextTable* t = tabloVarsa(scene);
    return t ? t->find(seçilen(*t, prefs), key) : nullptr;
}

void Metinler::onSceneStart() { uygula(); }

void Metinler::onFrame() {
    // Compares with the language last written, so a change of the stored choice is noticed whoever
    // made it.
    if (dil(*this) != yazılan) uygula();
}

// Texts without a key are left to the scripts that write them; a key missing from the table leaves
// its text as it was.
void Metinler::uygula() {
    const TextTable& t = tablo(*this);
    yazılan = seçilen(t, prefs());
    for (SceneObject* o : object().scene().objects())
        for (const auto& c : o->components())
            if (auto* text = dynamic_cast<Text*>(c.get()); text && !text->key.empty())
                if (const std::string* entry = t.find(yazılan, text->key)) text->text = *entry;
}

void DilDüğmesi::Değiştir() {
    const TextTable& t = tablo(*this);
    const auto& all = t.languages;
    auto at = std::find(all.begin(), all.end(), seçilen(t, prefs()));
    // Wraps after the last language: with "tr" and "en", index 1 gives (1 + 1) % 2 = 0, back to
    // "tr".
    const size_t next = at == all.end() ? 0 : (static_cast<size_t>(at - all.begin()) + 1) % all.size();
    // Only the choice is stored here; Metinler::onFrame sees the difference and rewrites the
    // texts.
    prefs().setString(keys::Dil, all[next]);
}

}  // namespace zy::game
