// On-screen steering buttons.
#include "game/vehicle/steering_controls.h"

#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"

namespace zy::game {

// Turns a held button into steering: press and release only flip a flag, and each physics step
// with the flag set makes one steering call, so a longer hold adds more force.
void ButonSagBas::describe(ClassBuilder<ButonSagBas>& c) {
    c.setting("Tank", &ButonSagBas::Tank).state("ispressed", &ButonSagBas::ispressed);
}

void ButonSagBas::onPhysicsStep() {
    if (ispressed) need<SürüsYap>(*Tank, "SürüsYap").ButonSag();
}

void ButonSolBas::describe(ClassBuilder<ButonSolBas>& c) {
    c.setting("Tank", &ButonSolBas::Tank).state("ispressed", &ButonSolBas::ispressed);
}

void ButonSolBas::onPhysicsStep() {
    if (ispressed) need<SürüsYap>(*Tank, "SürüsYap").ButonSol();
}

}  // namespace zy::game
