// What a player feels of the run's events, drawn over the HUD and counting nothing: points that
// float up from where they were earned, the name of what a pickup gave with a flash where it was
// taken, a red flash at the screen's edges for every hit (stronger for larger hits), and the
// gauges' trailing bars that show what a hit took.
//
// It only reads the vehicle's values and the HUD's counters (their changes are the events); no
// rule of the game depends on it.
#pragma once

#include <cstdint>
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

    Ref<SceneObject> Tank;  // the vehicle (SürüsYap)
    Ref<SceneObject> HUD;   // the HUD canvas (Göstergeler)
    std::vector<Ref<Text>> Yazılar;
    std::vector<Ref<Image>> Parlamalar;
    std::vector<Ref<Image>> Kenarlar;

    static void describe(ClassBuilder<GeriBildirim>& c) {
        c.setting("Tank", &GeriBildirim::Tank)
            .setting("HUD", &GeriBildirim::HUD)
            .setting("Yazılar", &GeriBildirim::Yazılar)
            .setting("Parlamalar", &GeriBildirim::Parlamalar)
            .setting("Kenarlar", &GeriBildirim::Kenarlar)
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
    float varil = 0, roket = 0, tank = 0, bariyer = 0, bariyerBirikmiş = 0;
    float flaş = 0.0f;  // the edge flash's strength now (0..1)
    bool hazır = false;

    void göster(const std::string& yazı, Color renk, Vec3 yer, bool parlama);
    void yerleştir(size_t i);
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
