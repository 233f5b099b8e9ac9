// The language the player reads, and the texts in it. Every text a player reads is an entry of
// the scene's table (the TextTable on `Metinler`), one list per language, Turkish the game's own;
// the player's choice is kept under "Dil" ("tr" or "en"; missing: Turkish, unless the front end
// stored the system's language at the first start). Log lines and preferences keys never change
// with it. A text on a scene object names its entry by its key; `Metinler` writes the entries in
// the chosen language into those texts (at scene start, and at once when the choice changes), so
// the probes read what is drawn. Scripts that make a text (a state, a count) take it from here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// The language the texts are in now: the stored choice when the table has it, else the table's
// first language. Throws MissingReference when the scene has no table.
std::string dil(Script& s);
// The entry `key` in that language; "{0}" in it becomes `n` when given. Throws MissingReference
// (naming the key) when the table has no such entry.
std::string metin(Script& s, const std::string& key);
std::string metin(Script& s, const std::string& key, int64_t n);
// Shows the entry `key` on `t` and keeps the key there, so the text follows a change of language.
void yaz(Script& s, Text& t, const std::string& key);
// The entry `key` in the language of `prefs`, for what is drawn outside the scripts (the
// advertisement card); nullptr when the scene has no table or the table no such entry.
const std::string* metinVarsa(Scene& scene, const Prefs& prefs, const std::string& key);

// On the table's object `Metinler`: writes the entries into every keyed text of the scene, at
// scene start and whenever the language changes (also while paused: the settings panel is on the
// pause panel).
struct Metinler : Script {
    static void describe(ClassBuilder<Metinler>& c) { c.framesWhilePaused(); }
    void onSceneStart() override;
    void onFrame() override;

private:
    std::string yazılan;  // the language the texts are in (not a field: a text is no state of the run)
    void uygula();
};

// On the language switch `Dil`: a click goes to the table's next language and stores it.
struct DilDüğmesi : Script {
    static void describe(ClassBuilder<DilDüğmesi>& c) { c.method("Değiştir", &DilDüğmesi::Değiştir); }
    void Değiştir();
};

}  // namespace zy::game
