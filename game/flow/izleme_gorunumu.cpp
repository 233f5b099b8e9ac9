// The playback's word, and its controls not drawn.
#include "game/flow/izleme_gorunumu.h"

#include "platform/engine/engine.h"

namespace zy::game {

void İzlemeGörünümü::onFrame() {
    const bool watching = engine().playback().watching();
    Kanvas->setEnabled(watching);
    if (!watching || gizli) return;
    // Only a playback takes them away (a playback's scene is its own, gone when it ends). A
    // picture of no size is not drawn and takes no hits; the Button's own rectangle still does.
    for (auto& k : Kontroller)
        for (const auto& c : k->components())
            if (auto* im = dynamic_cast<Image*>(c.get())) {
                im->rect.size = {0.0f, 0.0f};
                if (im->tallRect) im->tallRect->size = {0.0f, 0.0f};
            }
    gizli = true;
}

}  // namespace zy::game
