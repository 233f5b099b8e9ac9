// The day's road and the board: the start screen's `GününYolu` (a run on the day's road, the
// same road for every player that day) and `Sıralama` (the board screen `SıralamaEkranı`: the
// day's top ten, the player's own place and yesterday's winners, with `İzle` on the chosen row),
// and the results' `Gönder` (send the finished run of the day's road). The front end does the
// rest (the board service, BoardDesk): the scripts only ask and show what it answered. The board's controls show
// only where the front end reaches a board.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// A name on the board is 1 to 16 of these letters: ASCII letters and digits, ' ', '-', '_', '.'
// and the Turkish letters. `harf` is one UTF-8 letter; harfBoyu gives a letter's length in bytes
// from its first byte.
bool adHarfi(const std::string& harf);
size_t harfBoyu(unsigned char ilk);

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
// the run is sent; a click sends it. `Durum` says how the sending goes. Without a name ("Ad") on
// a device with a keyboard, the click opens the name entry first (`AdGirişi`); elsewhere the
// front end asks (the page's prompt).
struct Gönder : Script {
    Ref<Canvas> Kanvas;      // Gönder's own canvas
    Ref<SceneObject> Sonuç;  // the results canvas
    Ref<Text> Durum;         // how the sending goes
    Ref<Canvas> AdPaneli;    // the name entry

    static void describe(ClassBuilder<Gönder>& c) {
        c.setting("Kanvas", &Gönder::Kanvas)
            .setting("Sonuç", &Gönder::Sonuç)
            .setting("Durum", &Gönder::Durum)
            .setting("AdPaneli", &Gönder::AdPaneli)
            .method("Bas", &Gönder::Bas);
    }
    void onFrame() override;
    void Bas();
};

// On the name entry `AdGirişi` (over the results): what is typed on the keyboard (letters,
// Turkish ones too, digits, spaces, '-', '_', '.'; at most 16) shows in `Yazı`; `AdSil` takes the
// last letter back, `AdTamam` or Enter keeps the name as "Ad" and sends the run, Escape or P close
// it.
struct AdGirişi : Script {
    static constexpr int kEnÇok = 16;
    Ref<Canvas> Panel;
    Ref<Text> Yazı;
    std::string girilen;  // typed so far

    static void describe(ClassBuilder<AdGirişi>& c) {
        c.setting("Panel", &AdGirişi::Panel)
            .setting("Yazı", &AdGirişi::Yazı)
            .state("girilen", &AdGirişi::girilen)
            .method("Sil", &AdGirişi::Sil)
            .method("Tamam", &AdGirişi::Tamam);
    }
    void onFrame() override;
    void Sil();
    void Tamam();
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
