// Pointer input: per-pointer press tracking on top of ScreenControls::controlAt.
#include "platform/ui/pointer_input.h"

#include <algorithm>

#include "platform/ui/controls.h"

namespace zy {

void PointerInput::forgetOldScene() {
    // A scene reload frees every object: presses made in the old scene have nothing to release.
    if (controls_.generation() != generation_) {
        pressed_.clear();
        generation_ = controls_.generation();
    }
}

bool PointerInput::alive(const SceneObject* o) const {
    if (!controls_.scene()) return false;
    const auto& all = controls_.scene()->objects();
    return std::find(all.begin(), all.end(), o) != all.end() && !o->destroyed();
}

void PointerInput::deliverPress(SceneObject& c) {
    if (sink_)
        sink_->press(c);
    else
        controls_.press(c);
}

void PointerInput::deliverRelease(SceneObject& c, bool click) {
    if (sink_)
        sink_->release(c, click);
    else
        controls_.release(c, click);
}

SceneObject* PointerInput::press(int pointer, float x, float y, float w, float h) {
    forgetOldScene();
    if (blocked_ || !controls_.scene()) return nullptr;
    if (pressed_.count(pointer)) release(pointer, x, y, w, h);  // a lost release: close the old press first
    SceneObject* c = controls_.controlAt(w, h, x, y);
    if (!c) return nullptr;
    // A second finger on a control already held adds no second press.
    const bool already = std::any_of(pressed_.begin(), pressed_.end(), [c](const auto& kv) { return kv.second == c; });
    pressed_[pointer] = c;
    if (!already) deliverPress(*c);
    return c;
}

void PointerInput::release(int pointer, float x, float y, float w, float h) {
    forgetOldScene();
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    SceneObject* c = it->second;
    pressed_.erase(it);
    if (!alive(c)) return;
    // The control stays down while another pointer still holds it.
    if (std::any_of(pressed_.begin(), pressed_.end(), [c](const auto& kv) { return kv.second == c; })) return;
    const bool click = !blocked_ && controls_.controlAt(w, h, x, y) == c;
    deliverRelease(*c, click);
}

void PointerInput::releaseAll() {
    forgetOldScene();
    std::vector<SceneObject*> done;
    for (auto& [id, c] : pressed_) {
        if (!alive(c) || std::find(done.begin(), done.end(), c) != done.end()) continue;
        deliverRelease(*c, false);
        done.push_back(c);
    }
    pressed_.clear();
}

std::vector<const SceneObject*> PointerInput::held() {
    forgetOldScene();
    std::vector<const SceneObject*> out;
    for (auto& [id, c] : pressed_)
        if (alive(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

}  // namespace zy
