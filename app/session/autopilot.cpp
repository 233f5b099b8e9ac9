// The built-in player (--autopilot): it presses start, steers around what is
// ahead, collects the pickups it needs, fires at enemy tanks in its lane, and presses restart once
// the results have been shown and the advertisement service has a video ready.
//
// It plays through the same doors a person does: keys and taps on the on-screen controls. To see
// the road it reads the scene (positions and colliders of the active hazards and pickups, and the
// vehicle's own numbers); it never writes the scene.
#include "app/session/autopilot.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "game/common/keys.h"
#include "game/vehicle/vehicle.h"
#include "game/world/collapse.h"
#include "platform/foundation/prefs.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"

namespace zy::app {

namespace {

// What the pilot makes of one object ahead: its footprint on the road and how it comes on.
struct Thing {
    float xMin, xMax, zMin, zMax;
    float closing;  // units per second of game time at which it comes towards the vehicle
    enum Kind { Avoid, Collect, Shoot } kind;
    float weight;
};

// World-aligned footprint (x and z) of a box collider, turned and scaled with its object.
bool footprint(const SceneObject& o, float& xMin, float& xMax, float& zMin, float& zMax, bool requireEnabled) {
    const BoxCollider* c = o.get<BoxCollider>();
    if (!c || (requireEnabled && !c->enabled())) return false;
    const Vec3 scale = o.lossyScale();
    const Vec3 half = glm::abs(c->size() * scale) * 0.5f;
    const glm::mat3 r = glm::mat3_cast(o.rotation());
    const Vec3 centre = o.toWorld(c->center());
    Vec3 ext(0.0f);
    for (int axis = 0; axis < 3; ++axis) ext += glm::abs(r[axis]) * half[axis];
    xMin = centre.x - ext.x;
    xMax = centre.x + ext.x;
    zMin = centre.z - ext.z;
    zMax = centre.z + ext.z;
    return true;
}

class Pilot final : public Autopilot {
public:
    void beforeFrame(Engine& e, Controls& controls) override {
        c_ = &controls;
        if (!e.hasScene()) return;
        if (e.sceneLoads() != load_) newScene(e);
        ++framesInScene_;
        const int32_t run = e.services().prefs.getInt(game::keys::Yürü);

        // The start control, shortly after the scene is up.
        if (start_ && !startClicked_ && framesInScene_ > 10 && start_->activeInHierarchy() && run == 0) {
            c_->click(*start_);
            startClicked_ = true;
        }

        // The results, then the restart once a video is ready.
        if (results_ && results_->live()) {
            resultsFor_ += e.services().time.unscaledDeltaTime();
            release();
            if (restart_ && resultsFor_ > kResultsWatch && e.services().ads.isReady("video") &&
                framesSinceRestart_ > 30) {
                c_->click(*restart_);
                framesSinceRestart_ = 0;
            }
            ++framesSinceRestart_;
            return;
        }

        if (run != 1 || !vehicle_ || !driver_) {
            release();
            return;
        }
        drive(e);
    }

private:
    static constexpr double kResultsWatch = 4.0;  // real seconds: the count-up takes 3.75
    static constexpr float kLookAhead = 3.5f;     // seconds of game time
    static constexpr float kLateral = 38.0f;      // lateral speed it counts on, units per second
    static constexpr float kMinZ = -61.0f, kMaxZ = 32.0f;

    Controls* c_ = nullptr;  // the doors it plays through, for the frame being prepared
    int load_ = -1;
    int framesInScene_ = 0;
    int framesSinceRestart_ = 1000;
    double resultsFor_ = 0.0;
    bool startClicked_ = false;
    bool spaceDown_ = false;
    float fireCooldown_ = 0.0f;
    float target_ = 0.0f;
    SceneObject* vehicle_ = nullptr;
    SceneObject* start_ = nullptr;
    SceneObject* restart_ = nullptr;
    Canvas* results_ = nullptr;
    game::SürüsYap* driver_ = nullptr;
    std::unordered_map<const SceneObject*, float> lastX_;
    std::vector<Thing> things_;

    void newScene(Engine& e) {
        load_ = e.sceneLoads();
        framesInScene_ = 0;
        framesSinceRestart_ = 1000;
        resultsFor_ = 0.0;
        startClicked_ = false;
        spaceDown_ = false;
        fireCooldown_ = 0.0f;
        lastX_.clear();
        Scene& s = e.scene();
        vehicle_ = s.find("tankfbx");
        start_ = s.find("Start");
        restart_ = s.find("Restart");
        SceneObject* r = s.find("Results");
        results_ = r ? r->get<Canvas>() : nullptr;
        driver_ = vehicle_ ? vehicle_->get<game::SürüsYap>() : nullptr;
        target_ = vehicle_ ? vehicle_->position().z : 0.0f;
        c_->setKey(Key::Left, false);
        c_->setKey(Key::Right, false);
        c_->setKey(Key::Space, false);
    }

    void release() {
        c_->setKey(Key::Left, false);
        c_->setKey(Key::Right, false);
        c_->setKey(Key::Space, false);
        spaceDown_ = false;
    }

    bool wanted(const std::string& tag) const {
        if (tag == "Füze") return driver_->Cephane < 5;
        if (tag == "Tamir") return driver_->Can < 1800;
        if (tag == "Kalkan") return driver_->Zırh < 900;
        return false;
    }

    void look(Engine& e, float vxMin, float vxMax, float roadSpeed, bool canFire) {
        things_.clear();
        const float scaledDt = e.services().time.unscaledDeltaTime() * e.services().time.timeScale();
        std::unordered_map<const SceneObject*, float> seen;
        for (SceneObject* o : e.scene().objects()) {
            if (!o->activeInHierarchy()) continue;
            const std::string& tag = o->tag();
            Thing::Kind kind;
            float weight = 1.0f;
            bool enabledOnly = false;
            if (tag == "varil" || tag == "bariyer")
                kind = Thing::Avoid;
            else if (tag == "Roket")
                kind = Thing::Avoid, weight = 3.0f;
            else if (tag == "Dus Tank")
                kind = canFire ? Thing::Shoot : Thing::Avoid, weight = 6.0f, enabledOnly = true;
            else if (tag == "Füze" || tag == "Tamir" || tag == "Kalkan") {
                if (!wanted(tag)) continue;
                kind = Thing::Collect;
            } else if (o->get<game::sg11dusme>())
                kind = Thing::Avoid, weight = 6.0f;  // a piece that gives way
            else
                continue;
            Thing t{};
            if (!footprint(*o, t.xMin, t.xMax, t.zMin, t.zMax, enabledOnly)) continue;
            if (t.xMin > vxMax) continue;           // passed
            if (t.xMax < vxMin - 600.0f) continue;  // far ahead
            const float x = o->position().x;
            seen[o] = x;
            float closing = roadSpeed;
            if (auto it = lastX_.find(o); it != lastX_.end() && scaledDt > 0.0f)
                closing = std::max(closing, (x - it->second) / scaledDt);
            t.closing = std::max(closing, 1.0f);
            t.kind = kind;
            t.weight = weight;
            things_.push_back(t);
        }
        lastX_ = std::move(seen);
    }

    // How bad it is to head for z, given everything that comes on.
    float cost(float target, float z, float vHalf, float vxMin, float vxMax) const {
        float c = std::abs(target - z) * 0.02f;
        for (const Thing& t : things_) {
            const float tIn = std::max(0.0f, (vxMin - t.xMax) / t.closing);
            const float tOut = std::max(0.0f, (vxMax - t.xMin) / t.closing);
            if (tIn > kLookAhead) continue;
            auto at = [&](float time) { return z + std::clamp(target - z, -kLateral * time, kLateral * time); };
            const float a = at(tIn), b = at(tOut);
            const float urgency = 1.0f / (tIn + 0.25f);
            if (t.kind == Thing::Shoot && tIn >= 1.0f) {
                // Line the launcher up with the tank (its centre inside the tank's width) and fire.
                if (std::max(a, b) >= t.zMin + 1.0f && std::min(a, b) <= t.zMax - 1.0f) c -= 8.0f * urgency;
                continue;
            }
            const float lo = std::min(a, b) - vHalf, hi = std::max(a, b) + vHalf;
            const float margin = t.kind == Thing::Collect ? -1.0f : 1.5f;
            if (hi < t.zMin - margin || lo > t.zMax + margin) continue;
            if (t.kind == Thing::Collect)
                c -= 2.0f * urgency;
            else
                c += 10.0f * t.weight * urgency;  // an obstacle, or a tank too close to count on the shot
        }
        return c;
    }

    void drive(Engine& e) {
        SceneObject& v = *vehicle_;
        float vxMin, vxMax, vzMin, vzMax;
        if (!footprint(v, vxMin, vxMax, vzMin, vzMax, false)) {
            vxMin = v.position().x - 4;
            vxMax = v.position().x + 4;
            vzMin = v.position().z - 3;
            vzMax = v.position().z + 3;
        }
        const float z = v.position().z;
        const float vHalf = (vzMax - vzMin) * 0.5f;
        const float roadSpeed = 75.0f;
        const bool canFire = e.services().time.timeScale() > 1.0f && driver_->Cephane >= 1;
        look(e, vxMin, vxMax, roadSpeed, canFire);

        // Pick the lane: the current target gets a small bonus so the pilot does not dither.
        float best = target_, bestCost = cost(target_, z, vHalf, vxMin, vxMax) - 0.3f;
        for (float cand = kMinZ; cand <= kMaxZ; cand += 1.0f) {
            const float c = cost(cand, z, vHalf, vxMin, vxMax);
            if (c < bestCost) best = cand, bestCost = c;
        }
        target_ = best;

        // Steer towards it: a wanted lateral speed, reached by holding one arrow key.
        const RigidBody* body = v.get<RigidBody>();
        const float vz = body ? body->velocity().z : 0.0f;
        const float wantV = std::clamp((target_ - z) * 3.0f, -60.0f, 60.0f);
        c_->setKey(Key::Right, vz < wantV - 3.0f);
        c_->setKey(Key::Left, vz > wantV + 3.0f);

        // Fire at an armed tank in this lane, one tap at a time.
        fireCooldown_ = std::max(0.0f, fireCooldown_ - e.services().time.unscaledDeltaTime());
        if (spaceDown_) {
            c_->setKey(Key::Space, false);
            spaceDown_ = false;
            return;
        }
        if (!canFire || fireCooldown_ > 0.0f) return;
        for (const Thing& t : things_) {
            if (t.kind != Thing::Shoot) continue;
            const float tIn = (vxMin - t.xMax) / t.closing;
            if (tIn < 0.15f || tIn > 3.5f) continue;
            if (z < t.zMin + 0.5f || z > t.zMax - 0.5f) continue;
            c_->setKey(Key::Space, true);
            spaceDown_ = true;
            fireCooldown_ = 0.6f;
            break;
        }
    }
};

}  // namespace

std::unique_ptr<Autopilot> makeAutopilot() { return std::make_unique<Pilot>(); }

}  // namespace zy::app
