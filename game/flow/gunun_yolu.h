// The day's road and the board: the start screen's `GününYolu` (a run on the day's road, the
// same road for every player that day) and `Sıralama` (the board screen `SıralamaEkranı`: the
// day's top ten, the player's own place and yesterday's winners, with `İzle` on the chosen row),
// and the results' `Gönder` (send the finished run of the day's road). The front end does the
// rest (Engine::board): the scripts only ask and show what it answered. The board's controls show
// only where the front end reaches a board.
#pragma once

#include <vector>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On `GününYolu` (a child of the start control): a click asks for a run on the day's road. The
// front end loads the scene on that road, and on it this script starts the run at once, as BAŞLA
// would.
struct GününYolu : Script {
    Ref<SceneObject> Başlangıç;  // the start control (carrying StartButonu)

    static void describe(ClassBuilder<GününYolu>& c) {
        c.setting("Başlangıç", &GününYolu::Başlangıç)
            .state("başladı", &GününYolu::başladı)
            .method("Bas", &GününYolu::Bas);
    }
    void onFrame() override;
    void Bas();

private:
    bool başladı = false;  // the day's run has been started
};

// On the results' `Gönder`: shown after a run of the day's road where a board is reached, until
// the run is sent; a click sends it. `Durum` says how the sending goes.
struct Gönder : Script {
    Ref<Canvas> Kanvas;      // Gönder's own canvas
    Ref<SceneObject> Sonuç;  // the results canvas
    Ref<Text> Durum;         // how the sending goes

    static void describe(ClassBuilder<Gönder>& c) {
        c.setting("Kanvas", &Gönder::Kanvas)
            .setting("Sonuç", &Gönder::Sonuç)
            .setting("Durum", &Gönder::Durum)
            .method("Bas", &Gönder::Bas);
    }
    void onFrame() override;
    void Bas();
};

// On the board screen `SıralamaEkranı`: `Sıralama` on the start screen opens it and reads the
// board; `Seç` moves the mark to the next row, `İzle` (SıralamaİzleDüğmesi) plays the marked
// row's run, `SıralamaKapat`, Escape or P close it.
struct Sıralama : Script {
    Ref<Canvas> Kanvas;               // the start screen's Sıralama control's canvas
    Ref<SceneObject> Başlangıç;       // the start control: the control shows with the start screen
    Ref<Canvas> Ekran;                // the board screen
    Ref<Text> Başlık;                 // "SIRALAMA · day"
    Ref<Text> Durum;                  // how the reading goes
    std::vector<Ref<Text>> Satırlar;  // the top ten
    Ref<Text> Yerin;                  // the player's own place
    Ref<Text> Dün;                    // yesterday's winners
    int32_t seçili = 0;               // the marked row (0: the first)

    static void describe(ClassBuilder<Sıralama>& c) {
        c.setting("Kanvas", &Sıralama::Kanvas)
            .setting("Başlangıç", &Sıralama::Başlangıç)
            .setting("Ekran", &Sıralama::Ekran)
            .setting("Başlık", &Sıralama::Başlık)
            .setting("Durum", &Sıralama::Durum)
            .setting("Satırlar", &Sıralama::Satırlar)
            .setting("Yerin", &Sıralama::Yerin)
            .setting("Dün", &Sıralama::Dün)
            .state("seçili", &Sıralama::seçili)
            .method("Aç", &Sıralama::Aç)
            .method("Kapat", &Sıralama::Kapat)
            .method("Seç", &Sıralama::Seç)
            .method("İzle", &Sıralama::İzle);
    }
    void onFrame() override;
    void Aç();
    void Kapat();
    void Seç();
    void İzle();
};

}  // namespace zy::game
