// The results screen and the warning.
#include "game/hud/results.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/hud/gauges.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

namespace {

// A HUD counter (float) truncated toward zero into an integer field; out-of-range values are
// held at the ends of the range rather than left undefined.
int32_t truncated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// 32-bit sums held at the ends of the range, like the counters they add up: a total never wraps
// round to the other sign.
int32_t sum(int32_t a, int32_t b) {
    const int64_t s = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int32_t>(
        std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string RestartKanvası::line(int32_t weight, int32_t points) {
    return std::to_string(weight) + " x " + std::to_string(points / weight) + " : " + std::to_string(points);
}

std::string RestartKanvası::totalLine(int32_t total) { return "TOTAL : " + std::to_string(total); }

void RestartKanvası::onSceneStart() {
    izin = true;
    b = v = y = r = t = true;
}

bool RestartKanvası::showing() const { return need<Canvas>(object(), "Canvas").live() && izin; }

void RestartKanvası::onFrame() {
    if (!showing()) return;
    Gos->setEnabled(false);
    Btn->setEnabled(false);
    süre += unscaledDeltaTime();
    // In order; a stage whose window is already behind `süre` runs too (see the header).
    if (b && süre > kBarFrom) baryaz();
    if (v && static_cast<double>(süre) > kVarFrom) varyaz();
    if (y && static_cast<double>(süre) > kYolFrom) yolyaz();
    if (r && static_cast<double>(süre) > kRokFrom) rokyaz();
    if (t && static_cast<double>(süre) > kTankFrom) tankyaz();
}

void RestartKanvası::Kalanları_Yaz() {
    if (!showing()) return;
    if (b) baryaz();
    if (v) varyaz();
    if (y) yolyaz();
    if (r) rokyaz();
    if (t) tankyaz();
}

void RestartKanvası::reveal(float counter, int32_t& field, int32_t weight, Ref<Text>& label, int32_t totalSoFar) {
    field = truncated(counter);
    label->text = line(weight, field);
    GPText->text = totalLine(sum(totalSoFar, field));
    As->play();
}

void RestartKanvası::baryaz() {
    const Göstergeler& hud = need<Göstergeler>(Gos->object(), "Göstergeler");
    reveal(hud.bariyers, bar, 1, BarText, 0);
    b = false;
}

void RestartKanvası::varyaz() {
    const Göstergeler& hud = need<Göstergeler>(Gos->object(), "Göstergeler");
    reveal(hud.varils, var, 5, VarText, bar);
    v = false;
}

void RestartKanvası::yolyaz() {
    const Göstergeler& hud = need<Göstergeler>(Gos->object(), "Göstergeler");
    reveal(hud.yols, yol, 1, YolText, sum(bar, var));
    y = false;
}

void RestartKanvası::rokyaz() {
    const Göstergeler& hud = need<Göstergeler>(Gos->object(), "Göstergeler");
    reveal(hud.füzes, rok, 15, RokText, sum(sum(bar, var), yol));
    r = false;
}

void RestartKanvası::tankyaz() {
    const Göstergeler& hud = need<Göstergeler>(Gos->object(), "Göstergeler");
    reveal(hud.tanks, tank, 50, TankText, sum(sum(sum(bar, var), yol), rok));
    t = false;
    const int32_t total = sum(sum(sum(sum(bar, var), yol), rok), tank);
    if (total > prefs().getInt(keys::Rekor)) {
        prefs().setInt(keys::Rekor, total);
        kupa->setEnabled(true);
    }
}

void UyarıKapat::onSceneStart() {
    izin = true;
    a = 10;
}

void UyarıKapat::onFrame() {
    if (timeScale() > kHideAbove && izin) {
        izin = false;
        object().setActive(false);
    }
}

}  // namespace zy::game
