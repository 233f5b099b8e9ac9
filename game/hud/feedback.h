// What a player feels of the run's events, drawn over the HUD and counting nothing: points that
// float up from where they were earned, the name of what a pickup gave (or that its gauge was
// already full) with a flash where it was taken, what a hit cost of the health floating in red
// under the health gauge, a red flash at the screen's edges for every hit (stronger for larger
// hits), and the gauges' trailing bars that show what a hit took. Floating texts shown together
// are kept from lying on top of one another.
//
// It only reads the vehicle's values and the HUD's counters (their changes are the events); no
// rule of the game depends on it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the feedback canvas. `Yazılar` are the floating texts (reused, oldest first), `Parlamalar`
// the pickup flashes beside them (one a text), `Kenarlar` the four edge strips of the hit flash.
struct GeriBildirim : Script {
    static constexpr float kÖmür = 0.9f;   // seconds of real time a floating text lives
    static constexpr float kYüksel = 90;   // reference pixels it rises in that time
    static constexpr float kFlaş = 0.45f;  // seconds a hit's edge flash takes to fade
    // The edge flash of the smallest hit (a barrel) is this strong, so every hit shows plainly;
    // scraping along a barrier (a point of armour a step) only tints the edges while it lasts.
    static constexpr float kFlaşEnAz = 0.5f;
    static constexpr float kSürtünmeFlaşı = 0.2f;
    static constexpr int32_t kSürtünmeKaybı = 10;  // a frame's loss below this is a scrape
    static constexpr float kKayıpÖmür = 1.2f;      // seconds the health loss floats
    static constexpr float kKayıpİn = 24;          // reference pixels it sinks in that time

    Ref<SceneObject> Tank;  // the vehicle (SürüsYap)
    Ref<SceneObject> HUD;   // the HUD canvas (Göstergeler)
    std::vector<Ref<Text>> Yazılar;
    std::vector<Ref<Image>> Parlamalar;
    std::vector<Ref<Image>> Kenarlar;
    Ref<Text> Kayıp;  // the health loss, under the health gauge (optional)

    static void describe(ClassBuilder<GeriBildirim>& c) {
        c.setting("Tank", &GeriBildirim::Tank)
            .setting("HUD", &GeriBildirim::HUD)
            .setting("Yazılar", &GeriBildirim::Yazılar)
            .setting("Parlamalar", &GeriBildirim::Parlamalar)
            .setting("Kenarlar", &GeriBildirim::Kenarlar)
            .setting("Kayıp", &GeriBildirim::Kayıp)
            .state("flaş", &GeriBildirim::flaş);
    }
    void onSceneStart() override;
    void onFrame() override;

private:
    struct İz {
        Vec3 yer;        // where it was earned, in the world
        float yaş = -1;  // seconds shown; below 0: unused
        bool parlama = false;
    };
    std::vector<İz> izler;
    size_t sıradaki = 0;
    int32_t can = 0, zırh = 0, cephane = 0;
    uint32_t füzeAlınan = 0, tamirAlınan = 0, kalkanAlınan = 0;
    float varil = 0, roket = 0, tank = 0, bariyer = 0, bariyerBirikmiş = 0;
    float flaş = 0.0f;  // the edge flash's strength now (0..1)
    int32_t kayıp = 0;  // the health loss shown now, added up while it shows
    float kayıpYaş = -1.0f;
    UiRect kayıpYeri;  // where the scene put the loss text (and upright, kayıpYeriDik)
    std::optional<UiRect> kayıpYeriDik;
    bool hazır = false;

    void göster(const std::string& yazı, Color renk, Vec3 yer, bool parlama);
    void yerleştir(size_t i);
    void kaybıGöster(int32_t yeni);
    void kaybıYerleştir();
    void ayır();            // moves the floating texts apart where they would lie on one another
    Vec3 tankYeri() const;  // where a destroyed enemy tank was: the nearest ahead of the vehicle
};

// A gauge's trailing bar: an image under the gauge's bar that keeps the fill the value had for a
// moment, then runs down to it, so a hit shows as the part that drains away. A rise (a pickup)
// takes it along at once.
struct Gösterge_İzi : Script {
    static constexpr float kBekle = 0.35f;  // seconds it holds before running down
    static constexpr float kHız = 0.6f;     // fill a second it runs down

    Ref<Image> Değer;  // the gauge
    Ref<Image> İz;     // the trailing bar

    static void describe(ClassBuilder<Gösterge_İzi>& c) {
        c.setting("Değer", &Gösterge_İzi::Değer).setting("İz", &Gösterge_İzi::İz);
    }
    void onFrame() override;

private:
    float bekleme = 0.0f;
    float önceki = -1.0f;
};

}  // namespace zy::game
