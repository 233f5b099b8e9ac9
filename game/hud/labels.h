// What the player sees around the run: the best total, whether restart can be pressed yet, and
// the key hint where there is a keyboard.
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On a text showing the stored best total ("REKOR 178"), hidden while there is none yet.
struct RekorYazısı : Script {
    static void describe(ClassBuilder<RekorYazısı>& c) { c.state("gösterilen", &RekorYazısı::gösterilen); }
    void onSceneStart() override;
    void onFrame() override;  // a new record made on the results screen shows at once

private:
    int32_t gösterilen = -1;  // the total on the text now
    std::string dilde;        // and the language it is in
};

// On the restart control: it looks disabled, and says that the advertisement is loading, until
// an advertisement is ready (a click before then does nothing, see Reset).
struct RestartDüğmesi : Script {
    Ref<Image> Resim;
    Ref<Text> Yazı;

    static void describe(ClassBuilder<RestartDüğmesi>& c) {
        c.setting("Resim", &RestartDüğmesi::Resim).setting("Yazı", &RestartDüğmesi::Yazı);
    }
    void onFrame() override;
};

// On the key hint: kept only where the device has a keyboard.
struct Klavyeİpucu : Script {
    static void describe(ClassBuilder<Klavyeİpucu>&) {}
    void onSceneStart() override;
    void onFrame() override;  // on one line on a wide screen, on two upright
};

}  // namespace zy::game
