// The day's road and the board: the controls that ask the front end, and the screens that show
// its answers.
#include "game/flow/day_road_board.h"

#include <string>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/flow/language.h"
#include "game/flow/start_control.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"

namespace zy::game {

namespace {

using Status = BoardDesk::Status;

// The words for how an exchange with the board went ("" for none).
std::string durumMetni(Script& s, Status st) {
    switch (st) {
        case Status::none:
            return "";
        case Status::working:
            return metin(s, "sıralama.bekle");
        case Status::sent:
            return metin(s, "gönder.gitti");
        case Status::ranked:
            return metin(s, "gönder.sırada");
        case Status::queued:
            return metin(s, "gönder.kuyruk");
        case Status::refused:
            return metin(s, "gönder.ret");
        case Status::offline:
            return metin(s, "sıralama.ağyok");
        case Status::slow:
            return metin(s, "sıralama.yavaş");
        case Status::failed:
            return metin(s, "sıralama.hata");
    }
    return "";
}

// Counts letters rather than bytes by jumping from one letter's first byte to the next: "şa" is 3
// bytes long but counts 2.
int harfSayısı(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += harfBoyu(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

std::string satır(const BoardRow& r) { return std::to_string(r.rank) + ". " + r.name + "  " + std::to_string(r.total); }

}  // namespace

// Reads the length off the UTF-8 lead byte: 'a' (0x61) gives 1, 'ş' (lead byte 0xC5) gives 2. The
// argument must be a letter's first byte; a continuation byte would also give 2.
size_t harfBoyu(unsigned char ilk) { return ilk < 0x80 ? 1 : ilk < 0xE0 ? 2 : ilk < 0xF0 ? 3 : 4; }

bool adHarfi(const std::string& h) {
    static const char* kTürkçe[] = {"ç", "Ç", "ğ", "Ğ", "ı", "İ", "ö", "Ö", "ş", "Ş", "ü", "Ü", "â", "î", "û"};
    if (h.size() == 1) {
        const char c = h[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '.';
    }
    // A letter of several bytes is compared whole, so a cut-off one matches nothing and is
    // refused.
    for (const char* t : kTürkçe)
        if (h == t) return true;
    return false;
}

void GününYolu::onFrame() {
    // A scene loaded on the day's road starts its run at once, as BAŞLA's press would.
    if (başladı || services().board.runDay().empty()) return;
    // Set before the start, so that a missing StartButonu throws once and not again on every
    // frame.
    başladı = true;
    need<StartButonu>(*Başlangıç, "StartButonu").MarşaBas();
}

void GününYolu::Bas() {
    // Ignored while a run goes on. Otherwise it only asks; the run itself starts from onFrame once
    // runDay is set.
    if (prefs().getInt(keys::Yürü) == 0) services().board.requestDayRun();
}

void Gönder::onFrame() {
    const BoardDesk& d = services().board;
    // A playback's results offer nothing to send: the run is someone's already sent.
    const bool shown = d.available() && !d.runDay().empty() && !services().playback.watching() &&
                       Sonuç->activeInHierarchy() && Sonuç->get<Canvas>() && Sonuç->get<Canvas>()->enabled();
    // Bas reads this same enabled state as its guard, so it has to be written on every frame,
    // hidden or shown.
    Kanvas->setEnabled(shown);
    if (!shown) return;
    // The general words come first; the lines below replace or extend them where the place or the
    // detail says more.
    std::string words = durumMetni(*this, d.sendStatus);
    if (d.sendStatus == Status::ranked && d.place > 0) words = metin(*this, "gönder.yer", d.place);
    if (d.sendStatus == Status::refused && !d.sendDetail.empty()) words += ": " + d.sendDetail;
    if (d.sendStatus == Status::failed && d.sendDetail == "name") words = metin(*this, "gönder.ad");
    if (d.sendStatus == Status::slow) words = metin(*this, "gönder.yavaş");  // kept, as without a network
    Durum->text = words;
    // Once on its way (or kept to go later) the control is not offered again.
    const bool offered = d.sendStatus == Status::none || d.sendStatus == Status::failed;
    if (Button* b = object().get<Button>()) b->interactable = offered;
}

void Gönder::Bas() {
    BoardDesk& d = services().board;
    // The same condition as `offered` in onFrame, tested again here so a run already on its way or
    // queued is not requested twice.
    if (!Kanvas->enabled() || (d.sendStatus != Status::none && d.sendStatus != Status::failed)) return;
    if (prefs().getString("Ad").empty() && input().hasKeyboard()) {
        AdPaneli->setEnabled(true);  // the name first; its Tamam sends
        return;
    }
    d.requestSend();
}

void AdGirişi::onFrame() {
    if (!Panel->enabled()) return;
    const std::string& t = input().typed();
    for (size_t i = 0; i < t.size();) {
        // substr stops at the end of the text, so a letter cut short there gives a shorter piece
        // and the loop still ends.
        const std::string h = t.substr(i, harfBoyu(static_cast<unsigned char>(t[i])));
        i += h.size();
        // The limit counts letters, so 16 Turkish letters fit although they take 32 bytes. A space
        // is refused as the first letter.
        if (adHarfi(h) && harfSayısı(girilen) < kEnÇok && !(h == " " && girilen.empty())) girilen += h;
    }
    Yazı->text = metin(*this, "ad.gir") + " " + girilen + "_";
    // Read after the typed letters, so those arriving in the same frame as Enter are still part of
    // the name.
    if (input().pressed(Key::Enter)) Tamam();
}

// Steps back over continuation bytes (10xxxxxx) to the last letter's first byte. "aş" is 61 C5 9F:
// `at` goes from 2 to 1 and the resize leaves "a".
void AdGirişi::Sil() {
    if (girilen.empty()) return;
    size_t at = girilen.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(girilen[at]) & 0xC0) == 0x80) --at;
    girilen.resize(at);
}

void AdGirişi::Tamam() {
    while (!girilen.empty() && girilen.back() == ' ') girilen.pop_back();
    // A name of nothing but spaces is empty by now; the panel stays open and nothing is stored or
    // sent.
    if (girilen.empty()) return;
    // Stored before the request; with "Ad" filled, the next press in Gönder::Bas sends without
    // opening this panel.
    prefs().setString("Ad", girilen);
    Panel->setEnabled(false);
    services().board.requestSend();
}

void Sıralama::onFrame() {
    const BoardDesk& d = services().board;
    Kanvas->setEnabled(d.available() && !services().playback.watching() && Başlangıç->activeInHierarchy());
    if (!Ekran->enabled()) return;
    Başlık->text = metin(*this, "sıralama") + (d.day.empty() ? "" : "  " + d.day);
    // For a reading, `sent` shows no words, because durumMetni's text for it speaks of sending a
    // run.
    Durum->text = d.readStatus == Status::sent ? "" : durumMetni(*this, d.readStatus);
    if (d.readStatus == Status::sent && d.today.empty()) Durum->text = metin(*this, "sıralama.boş");
    const int n = static_cast<int>(d.today.size());
    // A new reading can bring a shorter list; a mark past its end returns to the first row.
    if (seçili >= n) seçili = 0;
    for (size_t i = 0; i < Satırlar.size(); ++i) {
        const bool has = static_cast<int>(i) < n;
        // Rows beyond the list are emptied, so nothing of a longer earlier list stays on the
        // screen.
        Satırlar[i]->text = has ? std::string(static_cast<int>(i) == seçili ? "> " : "") + satır(d.today[i]) : "";
    }
    Yerin->text = d.place > 0 ? metin(*this, "sıralama.yerin", d.place) : "";
    std::string dün;
    for (size_t i = 0; i < d.yesterday.size() && i < 3; ++i) dün += (i ? "   " : "") + satır(d.yesterday[i]);
    Dün->text = dün.empty() ? "" : metin(*this, "sıralama.dün") + "  " + dün;
}

void Sıralama::Aç() {
    if (!Kanvas->enabled()) return;
    Ekran->setEnabled(true);
    seçili = 0;
    services().board.requestRead();
}

void Sıralama::Kapat() { Ekran->setEnabled(false); }

void Sıralama::Seç() {
    const int n = static_cast<int>(services().board.today.size());
    // Wraps round: with 3 rows the mark goes 0, 1, 2, 0. The test for an empty list also avoids a
    // remainder by zero.
    seçili = n > 0 ? (seçili + 1) % n : 0;
}

void Sıralama::İzle() {
    BoardDesk& d = services().board;
    // Checked against the list as it is now, since it may be empty or have changed after the mark
    // was set.
    if (seçili >= 0 && seçili < static_cast<int>(d.today.size())) d.requestWatch(d.today[seçili].id);
}

}  // namespace zy::game
