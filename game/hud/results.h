// The results screen and the stored record, and the warning that hides itself once the run has
// picked up speed. The screen runs on real time: the game is frozen (time scale 0) when it shows.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the results canvas. Once the canvas is enabled it hides the HUD and, over 3.75 s of real
// time, writes the five category lines and the running total, one stage at a time, with a tick;
// the last stage stores a new best total under "Rekor" and shows the trophy.
//
// Each stage has a window of `süre`. A stage runs on the first frame that finds `süre` inside its
// window, or already past it: a long frame that carries `süre` across a whole window (a hitch, a
// device waking) still reveals that category, in order, before any later one. A frame whose
// `süre` lies in a gap between windows reveals nothing new.
//
// The restart reloads the scene at once, so it settles the screen first (Kalanları_Yaz): the
// stages still pending run at once, in order, and a beaten record is stored whatever the moment
// of the press. The game is frozen while the screen shows, so they read what the count-up would.
// Quitting the program during the count-up (Escape, closing the window or the page) settles it
// the same way.
struct RestartKanvası : Script {
    // Stage windows (seconds of `süre`, bounds exclusive). Upper bounds only matter for the order.
    static constexpr float kBarFrom = 0.0f, kBarTo = 0.75f;
    static constexpr double kVarFrom = 0.76, kYolFrom = 1.6, kRokFrom = 2.26, kTankFrom = 3.01;
    static constexpr float kVarTo = 1.5f, kYolTo = 2.25f, kRokTo = 3.0f, kTankTo = 3.75f;

    Ref<AudioSource> As;  // one tick per revealed category
    Ref<Text> BarText, VarText, YolText, RokText, TankText;
    Ref<Text> GPText;                                      // the total
    Ref<Canvas> Gos;                                       // the HUD canvas, carrying Göstergeler
    Ref<Canvas> Btn;                                       // hidden with the HUD
    int32_t bar = 0, var = 0, yol = 0, rok = 0, tank = 0;  // points as read at each reveal
    float süre = 0.0f;                                     // seconds of real time the screen has been showing
    Ref<Image> kupa;                                       // the trophy, shown with a new record

    static void describe(ClassBuilder<RestartKanvası>& c) {
        c.setting("As", &RestartKanvası::As)
            .setting("BarText", &RestartKanvası::BarText)
            .setting("VarText", &RestartKanvası::VarText)
            .setting("YolText", &RestartKanvası::YolText)
            .setting("RokText", &RestartKanvası::RokText)
            .setting("TankText", &RestartKanvası::TankText)
            .setting("GPText", &RestartKanvası::GPText)
            .setting("Gos", &RestartKanvası::Gos)
            .setting("Btn", &RestartKanvası::Btn)
            .setting("bar", &RestartKanvası::bar)
            .setting("var", &RestartKanvası::var)
            .setting("yol", &RestartKanvası::yol)
            .setting("rok", &RestartKanvası::rok)
            .setting("tank", &RestartKanvası::tank)
            .state("izin", &RestartKanvası::izin)
            .state("b", &RestartKanvası::b)
            .state("v", &RestartKanvası::v)
            .state("y", &RestartKanvası::y)
            .state("r", &RestartKanvası::r)
            .state("t", &RestartKanvası::t)
            .setting("süre", &RestartKanvası::süre)
            .setting("kupa", &RestartKanvası::kupa)
            .method("Kalanları_Yaz", &RestartKanvası::Kalanları_Yaz);
    }
    void onSceneStart() override;
    void onFrame() override;
    void onQuit() override { Kalanları_Yaz(); }
    // Runs every stage still pending, in order, the record with the last; nothing while the
    // screen is not showing. Called by the restart before it reloads the scene.
    void Kalanları_Yaz();

    // "<weight> x <count> : <points>", the count being points / weight (truncated).
    static std::string line(int32_t weight, int32_t points);
    static std::string totalLine(int32_t total);

private:
    bool izin = false;  // the screen may run (set at scene start, never cleared)
    bool b = false, v = false, y = false, r = false, t = false;  // categories still pending

    bool showing() const;  // the canvas is up and the screen may run
    void baryaz();
    void varyaz();
    void yolyaz();
    void rokyaz();
    void tankyaz();
    // Reads a HUD counter, truncated toward zero; writes the category line, the total, the tick.
    void reveal(float counter, int32_t& field, int32_t weight, Ref<Text>& label, int32_t totalSoFar);
};

// On the warning shown at the start: gone for good once the time scale first exceeds 0.75.
struct UyarıKapat : Script {
    static constexpr float kHideAbove = 0.75f;
    Ref<Button> Uyarı;
    Ref<Text> yazı;
    int32_t a = 0;

    static void describe(ClassBuilder<UyarıKapat>& c) {
        c.setting("Uyarı", &UyarıKapat::Uyarı)
            .setting("yazı", &UyarıKapat::yazı)
            .setting("a", &UyarıKapat::a)
            .state("izin", &UyarıKapat::izin);
    }
    void onSceneStart() override;
    void onFrame() override;

private:
    bool izin = false;
};

}  // namespace zy::game
