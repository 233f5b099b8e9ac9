// The broad phase's two ways (sweep and grid) report the same pairs as testing every pair, over
// passes in which colliders of all sizes move, teleport, join and leave.
#include "platform/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace zy::test {

using phys::Aabb;
using phys::BroadPhase;

namespace {

// One collider of the model that the broad phase is checked against: centre c and half extents h.
// Its index in the vector doubles as its broad phase slot and, unless it is static, as its body
// id.
struct Thing {
    Vec3 c, h;
    bool live = true;
    uint8_t motion;
    bool trigger;
};

using PairSet = std::set<std::pair<int32_t, int32_t>>;

// Runs one way of pairing against a brute-force model and returns the pairs of all passes. The
// seed is fixed and no draw depends on what was found, so every way sees the same movements and
// the returned sets can be compared.
PairSet run(BroadPhase::Way way, int passes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Thing> things(400);
    BroadPhase bp;
    bp.setWay(way);
    for (size_t i = 0; i < things.size(); ++i) {
        Thing& t = things[i];
        t.c = Vec3(u(rng) * 200 - 100, u(rng) * 20, u(rng) * 200 - 100);
        // Mostly small boxes, some long roads and one ground.
        t.h = i == 0 ? Vec3(500, 1, 500) : i % 37 == 0 ? Vec3(9, 5, 55) : Vec3(0.5f + 2 * u(rng));
        t.motion = static_cast<uint8_t>(i % 3);
        // 3 and 11 share no factor, so triggers occur with each of the three motion values.
        t.trigger = i % 11 == 0;
    }
    // Copies a thing into its proxy and marks it moved. The slot must have been added first, and
    // every change to a thing needs this call or the broad phase keeps the old box.
    auto write = [&](int32_t s) {
        const Thing& t = things[static_cast<size_t>(s)];
        BroadPhase::Proxy& p = bp.proxy(s);
        p.box = Aabb{t.c - t.h, t.c + t.h};
        p.serial = static_cast<uint32_t>(s + 1);
        p.body = t.motion == phys::kStatic ? -1 : s;
        p.motion = t.motion;
        p.trigger = t.trigger;
        bp.markMoved(s);
    };
    for (size_t i = 0; i < things.size(); ++i) {
        bp.add(static_cast<int32_t>(i));
        write(static_cast<int32_t>(i));
    }
    PairSet all;
    // All things have just been added, so the first pass expects every overlapping relevant pair.
    std::vector<bool> moved(things.size(), true);
    for (int pass = 0; pass < passes; ++pass) {
        PairSet found;
        bp.findPairs([&](int32_t a, uint32_t, int32_t b, uint32_t) {
            // Ordering the two makes (b, a) count as a repeat of (a, b).
            const auto key = std::minmax(a, b);
            EXPECT_TRUE(found.insert({key.first, key.second}).second) << "reported twice: " << a << " " << b;
        });
        // Every pair testing everything would report.
        PairSet expected;
        for (size_t i = 0; i < things.size(); ++i)
            for (size_t j = i + 1; j < things.size(); ++j) {
                const Thing &a = things[i], &b = things[j];
                // A pair in which neither side moved since the last pass must not be reported,
                // even if it still overlaps.
                if (!a.live || !b.live || !(moved[i] || moved[j])) continue;
                const Vec3 d = glm::abs(a.c - b.c), r = a.h + b.h;
                // Touching counts as overlap: half extents 1 and 2 with centres 3 apart pass,
                // since 3 > 3 is false.
                if (d.x > r.x || d.y > r.y || d.z > r.z) continue;
                if (!phys::pairRelevant(a.motion, a.trigger, a.motion == phys::kStatic ? -1 : static_cast<int32_t>(i),
                                        b.motion, b.trigger, b.motion == phys::kStatic ? -1 : static_cast<int32_t>(j)))
                    continue;
                expected.insert({static_cast<int32_t>(i), static_cast<int32_t>(j)});
            }
        EXPECT_EQ(found, expected) << "pass " << pass;
        // Keeps passes apart, as indices stay below 400: pair (5, 9) of pass 2 is stored as (2005,
        // 9).
        for (const auto& p : found) all.insert({p.first + pass * 1000, p.second});
        // The next pass: a few drift, a few jump far, a few leave or come back; now and then
        // nearly everything moves.
        std::fill(moved.begin(), moved.end(), false);
        const float share = pass % 4 == 3 ? 0.9f : 0.05f;
        for (size_t i = 0; i < things.size(); ++i) {
            Thing& t = things[i];
            // Drawn for absent things too, which is how they come back.
            const float r = u(rng);
            if (r < 0.01f) {
                t.live = !t.live;
                if (t.live) {
                    bp.add(static_cast<int32_t>(i));
                    write(static_cast<int32_t>(i));
                    // A returning thing counts as moved, so its overlaps with still neighbours are
                    // expected again.
                    moved[i] = true;
                } else {
                    bp.remove(static_cast<int32_t>(i));
                }
                continue;
            }
            if (!t.live || r > share) continue;
            t.c += r < share * 0.2f ? Vec3(u(rng) * 150 - 75, 0, u(rng) * 150 - 75)
                                    : Vec3(u(rng) * 3 - 1.5f, u(rng) - 0.5f, u(rng) * 3 - 1.5f);
            write(static_cast<int32_t>(i));
            moved[i] = true;
        }
    }
    return all;
}

}  // namespace

TEST(BroadPhase, the_sweep_the_grid_and_the_choice_between_them_report_what_testing_every_pair_would) {
    const PairSet sweep = run(BroadPhase::Way::Sweep, 24);
    const PairSet grid = run(BroadPhase::Way::Grid, 24);
    const PairSet chosen = run(BroadPhase::Way::Choose, 24);
    EXPECT_EQ(sweep, grid);
    EXPECT_EQ(sweep, chosen);
    // Guards against the three sets being equal merely because they are empty.
    EXPECT_GT(sweep.size(), 200u);  // the passes do find pairs
}

}  // namespace zy::test
