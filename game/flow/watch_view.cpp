// The playback's word, and its controls not drawn.
#include "game/flow/watch_view.h"

#include <vector>

#include "platform/engine/services.h"

namespace zy::game {

void İzlemeGörünümü::onFrame() {
    const bool watching = services().playback.watching();
    Kanvas->setEnabled(watching);
    if (!watching || gizli) return;
    // Only a playback takes them away (a playback's scene is its own, gone when it ends). A
    // picture of no size is not drawn and takes no hits, and a label switched off is not drawn;
    // the Button's own rectangle still takes the recording's taps.
    std::vector<SceneObject*> open;
    for (auto& k : Kontroller) open.push_back(k.get());
    while (!open.empty()) {
        SceneObject* o = open.back();
        open.pop_back();
        for (const auto& c : o->components()) {
            if (auto* im = dynamic_cast<Image*>(c.get())) {
                im->rect.size = {0.0f, 0.0f};
                if (im->tallRect) im->tallRect->size = {0.0f, 0.0f};
            } else if (auto* t = dynamic_cast<Text*>(c.get())) {
                t->setEnabled(false);
            }
        }
        for (SceneObject* child : o->children()) open.push_back(child);
    }
    gizli = true;
}

}  // namespace zy::game
