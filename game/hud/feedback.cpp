// Floating points, pickup names and flashes, the hit flash at the edges and the trailing bars.
#include "game/hud/feedback.h"

#include <algorithm>
#include <cmath>

#include "game/flow/language.h"
#include "game/hud/gauges.h"
#include "game/vehicle/vehicle.h"
#include "platform/engine/services.h"
#include "platform/render/scene_view.h"

namespace zy::game {

namespace {

// Light colours (luminance 0.68 or more): over the texts' dark backing they keep 4.5:1.
const Color kPuan{1.0f, 0.88f, 0.54f, 1.0f};  // the score's yellow
const Color kFüze{1.0f, 1.0f, 1.0f, 1.0f};
const Color kTamir{0.56f, 0.94f, 0.56f, 1.0f};
const Color kZırh{0.72f, 0.86f, 1.0f, 1.0f};
const Color kKayıp{1.0f, 0.35f, 0.29f, 1.0f};  // a loss: red, over its own solid backing

std::string artı(int v) {
    std::string s = "+";  // appended apart (GCC 12 misreads "+" + a temporary, -Wrestrict)
    s += std::to_string(v);
    return s;
}
std::string artı(float n) { return artı(static_cast<int>(std::lround(n))); }

}  // namespace

void GeriBildirim::onSceneStart() {
    izler.assign(Yazılar.size(), İz{});
    for (auto& t : Yazılar) t->object().setActive(false);
    for (auto& p : Parlamalar) p->object().setActive(false);
    for (auto& k : Kenarlar) k->color.a = 0.0f;
    if (Kayıp) {
        kayıpYeri = Kayıp->rect;
        kayıpYeriDik = Kayıp->tallRect;
        Kayıp->object().setActive(false);
    }
    kayıpYaş = -1.0f;
    hazır = false;
}

// A loss of health: one text under the health gauge, adding up what comes while it shows.
void GeriBildirim::kaybıGöster(int32_t yeni) {
    if (!Kayıp) return;
    kayıp = kayıpYaş >= 0.0f ? kayıp + yeni : yeni;
    kayıpYaş = 0.0f;
    std::string text = "\u2212";  // appended apart (GCC 12 misreads "…" + a temporary, -Wrestrict)
    text += std::to_string(kayıp);
    Kayıp->text = text;
    Kayıp->color = kKayıp;
    Kayıp->object().setActive(true);
    kaybıYerleştir();
}

// It sinks a little and fades in the second half of its life.
void GeriBildirim::kaybıYerleştir() {
    Text& t = *Kayıp;
    const float life = kayıpYaş / kKayıpÖmür;
    t.rect = kayıpYeri;
    t.rect.offset.y -= kKayıpİn * life;
    t.tallRect = kayıpYeriDik;
    if (t.tallRect) t.tallRect->offset.y -= kKayıpİn * life;
    t.color.a = life < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (life - 0.5f) * 2.0f);
}

void GeriBildirim::ayır() {
    const UiScreen& s = services().ui.screen();
    std::vector<ScreenRect> placed;
    if (Kayıp && Kayıp->shown()) placed.push_back(Kayıp->screenRect(s));
    // The older texts keep their places; a newer one moves up clear of them.
    std::vector<size_t> order;
    for (size_t i = 0; i < izler.size(); ++i)
        if (izler[i].yaş >= 0.0f && Yazılar[i]->object().activeInHierarchy()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return izler[a].yaş > izler[b].yaş; });
    auto apart = [](const ScreenRect& a, const ScreenRect& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    for (size_t i : order) {
        Text& t = *Yazılar[i];
        ScreenRect r = t.screenRect(s);
        const float y0 = r.y;
        for (size_t tries = 0; tries <= placed.size(); ++tries) {
            bool moved = false;
            for (const ScreenRect& p : placed)
                if (!apart(r, p)) {
                    r.y = p.y - r.h - 2.0f;  // just above it, a little apart
                    moved = true;
                }
            if (!moved) break;
        }
        const Canvas* canvas = t.canvas();
        const float k = canvas ? canvas->scaleFor(s) : 1.0f;
        t.rect.offset.y += (y0 - r.y) / k;  // offsets count up, the screen's y down
        placed.push_back(t.screenRect(s));
    }
}

void GeriBildirim::göster(const std::string& yazı, Color renk, Vec3 yer, bool parlama) {
    if (Yazılar.empty()) return;
    const size_t i = sıradaki;
    sıradaki = (sıradaki + 1) % Yazılar.size();
    izler[i] = İz{yer, 0.0f, parlama};
    Text& t = *Yazılar[i];
    t.text = yazı;
    t.color = renk;
    t.object().setActive(true);
    if (i < Parlamalar.size()) {
        Image& p = *Parlamalar[i];
        p.color = Color(glm::vec3(renk), 0.85f);
        p.object().setActive(parlama);
    }
    yerleştir(i);
}

// Puts floating text i (and its flash) where its world point shows on the screen now.
void GeriBildirim::yerleştir(size_t i) {
    const UiScreen& s = services().ui.screen();
    const glm::vec4 c = viewFor(object().scene(), s.w / s.h).viewProj * glm::vec4(izler[i].yer, 1.0f);
    Text& t = *Yazılar[i];
    const float life = izler[i].yaş / kÖmür;
    if (c.w <= 0.0f) {
        t.object().setActive(false);
        return;
    }
    const float px = (c.x / c.w * 0.5f + 0.5f) * s.w, py = (0.5f - c.y / c.w * 0.5f) * s.h;
    const Canvas* canvas = t.canvas();
    const float k = canvas ? canvas->scaleFor(s) : 1.0f;
    const ScreenRect safe = s.safeRect();
    // From the safe area's lower left corner, in reference pixels; kept inside it.
    float ox = (px - safe.x) / k, oy = (safe.y + safe.h - py) / k + kYüksel * life;
    const float halfW = t.rect.size.x * 0.5f, halfH = t.rect.size.y * 0.5f;
    ox = std::clamp(ox, halfW, std::max(halfW, safe.w / k - halfW));
    oy = std::clamp(oy, halfH, std::max(halfH, safe.h / k - halfH));
    t.tallRect.reset();
    t.rect.anchor = {0, 0};
    t.rect.pivot = {0.5f, 0.5f};
    t.rect.offset = {ox, oy};
    t.color.a = life < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (life - 0.5f) * 2.0f);
    if (i < Parlamalar.size() && izler[i].parlama) {
        Image& p = *Parlamalar[i];
        p.tallRect.reset();
        p.rect.anchor = {0, 0};
        p.rect.pivot = {0.5f, 0.5f};
        p.rect.offset = {(px - safe.x) / k, (safe.y + safe.h - py) / k};
        const float grow = 60.0f + 160.0f * std::min(1.0f, life * 2.0f);
        p.rect.size = {grow, grow};
        p.color.a = std::max(0.0f, 0.85f * (1.0f - life * 2.0f));
        if (p.color.a <= 0.0f) p.object().setActive(false);
    }
}

Vec3 GeriBildirim::tankYeri() const {
    const Vec3 vehicle = Tank->position();
    Vec3 best = vehicle + Vec3(-150.0f, 10.0f, 0.0f);
    float bestD = 1e30f;
    for (const SceneObject* o : object().scene().objects()) {
        if (o->tag() != "Dus Tank" || !o->activeInHierarchy()) continue;
        const Vec3 p = o->position();
        const float d = std::abs(p.x - vehicle.x) + std::abs(p.z - vehicle.z) * 0.5f;
        if (p.x < vehicle.x && d < bestD) {
            bestD = d;
            best = p + Vec3(0.0f, 10.0f, 0.0f);
        }
    }
    return best;
}

void GeriBildirim::onFrame() {
    const SürüsYap& v = *Tank->get<SürüsYap>();
    const Göstergeler& hud = *HUD->get<Göstergeler>();
    if (!hazır) {
        can = v.Can, zırh = v.Zırh, cephane = v.Cephane;
        füzeAlınan = v.füzeAlınan, tamirAlınan = v.tamirAlınan, kalkanAlınan = v.kalkanAlınan;
        varil = hud.varils, roket = hud.füzes, tank = hud.tanks, bariyer = hud.bariyers;
        hazır = true;
    }
    const Vec3 at = Tank->position() + Vec3(0.0f, 10.0f, 0.0f);
    // Points, where they were earned.
    // One text an event: a barrel is 5, a rocket 15, a tank 25 (two barrels in a step, two texts).
    auto each = [&](float now, float before, float points, Vec3 where) {
        const int n = static_cast<int>(std::lround((now - before) / points));
        for (int i = 0; i < n; ++i)
            göster(artı(points), kPuan, where + Vec3(0.0f, 6.0f * static_cast<float>(i), 0.0f), false);
    };
    each(hud.varils, varil, 5.0f, at);
    each(hud.füzes, roket, 15.0f, at);
    if (hud.tanks > tank) each(hud.tanks, tank, 25.0f, tankYeri());
    if (hud.bariyers > bariyer) {
        bariyerBirikmiş += hud.bariyers - bariyer;
        if (bariyerBirikmiş >= 1.0f - 1e-4f) {  // a rub earns 0.1 a step: shown a point at a time
            göster("+1", kPuan, at, false);
            bariyerBirikmiş -= 1.0f;
        }
    }
    // Pickups: their name and a flash where they were taken; one the cap kept from raising its
    // value says its gauge is full.
    if (v.Cephane > cephane)
        göster(metin(*this, "füze+", v.Cephane - cephane), kFüze, at, true);
    else if (v.füzeAlınan > füzeAlınan)
        göster(metin(*this, "füze.dolu"), kFüze, at, true);
    if (v.Can > can)
        göster(metin(*this, "tamir+", v.Can - can), kTamir, at, true);
    else if (v.tamirAlınan > tamirAlınan)
        göster(metin(*this, "can.dolu"), kTamir, at, true);
    if (v.Zırh > zırh)
        göster(metin(*this, "zırh+", v.Zırh - zırh), kZırh, at, true);
    else if (v.kalkanAlınan > kalkanAlınan)
        göster(metin(*this, "zırh.dolu"), kZırh, at, true);
    // A hit: what it took from health floats under the health gauge; what it took from health
    // and armour sets the flash's strength.
    if (v.Can < can) kaybıGöster(can - v.Can);
    const int32_t lost = std::max(0, can - v.Can) + std::max(0, zırh - v.Zırh);
    if (lost >= kSürtünmeKaybı)
        flaş = std::max(flaş, std::min(0.85f, kFlaşEnAz + static_cast<float>(lost) / 1000.0f));
    else if (lost > 0)
        flaş = std::max(flaş, kSürtünmeFlaşı);
    can = v.Can, zırh = v.Zırh, cephane = v.Cephane;
    füzeAlınan = v.füzeAlınan, tamirAlınan = v.tamirAlınan, kalkanAlınan = v.kalkanAlınan;
    varil = hud.varils, roket = hud.füzes, tank = hud.tanks, bariyer = hud.bariyers;

    const float dt = unscaledDeltaTime();
    for (size_t i = 0; i < izler.size(); ++i) {
        if (izler[i].yaş < 0.0f) continue;
        izler[i].yaş += dt;
        if (izler[i].yaş >= kÖmür) {
            izler[i].yaş = -1.0f;
            Yazılar[i]->object().setActive(false);
            if (i < Parlamalar.size()) Parlamalar[i]->object().setActive(false);
            continue;
        }
        yerleştir(i);
    }
    if (kayıpYaş >= 0.0f) {
        kayıpYaş += dt;
        if (kayıpYaş >= kKayıpÖmür) {
            kayıpYaş = -1.0f;
            Kayıp->object().setActive(false);
        } else {
            kaybıYerleştir();
        }
    }
    ayır();
    for (auto& k : Kenarlar) k->color.a = flaş;
    flaş = std::max(0.0f, flaş - dt * (0.85f / kFlaş));
}

void Gösterge_İzi::onFrame() {
    const float f = Değer->fill();
    if (önceki < 0.0f || f >= İz->fill()) {
        İz->setFill(f);  // the start, or a rise: along at once
        bekleme = 0.0f;
    } else if (f < önceki) {
        bekleme = kBekle;  // a new loss: hold a moment
    } else if (bekleme > 0.0f) {
        bekleme -= unscaledDeltaTime();
    } else {
        İz->setFill(std::max(f, İz->fill() - kHız * unscaledDeltaTime()));
    }
    önceki = f;
}

}  // namespace zy::game
