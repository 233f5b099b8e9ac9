// The vehicle's damage and pickup rules, applied through its contact and trigger hooks.
//
// These tests hand the hooks what the physics reports (the other object and its collider); the
// scene-level tests drive the same rules through real overlaps.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "tests/support/vehicle_fixture.h"

namespace zy::test {
namespace {

// Checks what hazards and pickups do to health, armour, ammunition and score by calling the
// vehicle's hooks directly instead of simulating a collision. The scene is the plain vehicle scene
// plus one box-collider object per tag, named O_ and the tag, so a tag string is enough to find
// both the object and its collider. A test fires a hook through trigger() or contact(), then reads
// the vehicle's fields, the HUD totals, the gauge fills or the last log line. State carries over
// from hit to hit within a test, so order matters unless the fields are reset or the scene is
// loaded again.
json objectsWithPickups() {
    json objects = vehicleObjects();
    for (const char* tag : {"varil", "Roket", "bariyer", "Füze", "Tamir", "Kalkan", "başka"})
        objects.push_back(object(std::string("O_") + tag, {{"tag", tag}, {"components", {{{"type", "BoxCollider"}}}}}));
    return objects;
}

class DamageTest : public VehicleTest {
protected:
    // Overrides the base set-up without calling it, so this load has to supply the whole vehicle
    // scene, not just the extra objects.
    void SetUp() override { load(objectsWithPickups(), vehicleAssets()); }
    BoxCollider& col(const std::string& tag) { return *obj("O_" + tag).get<BoxCollider>(); }
    // Calls the entry hook once with no overlap behind it, so repeated calls count as separate
    // hits and need no exit in between.
    void trigger(const std::string& tag) {
        engine.runHook(car(), "onTriggerEntry", [&] { car().onTriggerEntry(TriggerHit{col(tag), obj("O_" + tag)}); });
    }
    // The three kinds run under the one hook name onContact; any kind other than 0 or 1 falls
    // through to the end hook.
    void contact(const std::string& tag, int kind) {  // 0 begin, 1 stay, 2 end
        ContactHit hit{obj("O_" + tag), col(tag)};
        engine.runHook(car(), "onContact", [&] {
            if (kind == 0)
                car().onContactBegin(hit);
            else if (kind == 1)
                car().onContactStay(hit);
            else
                car().onContactEnd(hit);
        });
    }
    // Works out as 0.22 + 0.78 x Can / 2000, so 1300 health gives 0.727.
    float healthFill() { return obj("CanG").get<Image>()->fill(); }
    // Works out as 0.32 + 0.68 x Zırh / 1000, so 600 armour gives 0.728.
    float armourFill() { return obj("ZırhG").get<Image>()->fill(); }
    AudioSource& itemSound() { return *obj("İtem_Sesler").get<AudioSource>(); }
    AudioSource& friction() { return *obj("Sürtünme").get<AudioSource>(); }
};

TEST_F(DamageTest, successive_rockets_cost_armour_first_then_health) {
    // The gauges show 22 % at no health and 32 % at no armour, full at 2000 and 1000.
    struct After {
        int can, zırh;
        float healthFill, armourFill;
    };
    // A rocket costs 200 health and 400 armour while the armour can pay. The third finds only 200
    // armour, empties it and still takes 200 health; the fourth finds none and takes 400 health.
    const After want[] = {
        {1800, 600, 0.922f, 0.728f}, {1600, 200, 0.844f, 0.456f}, {1400, 0, 0.766f, 0.32f}, {1000, 0, 0.61f, 0.32f}};
    int n = 0;
    for (const After& w : want) {
        trigger("Roket");
        ++n;
        EXPECT_EQ(car().Can, w.can) << n;
        EXPECT_EQ(car().Zırh, w.zırh) << n;
        EXPECT_EQ(logLines().back(), num("Rokete Çarptı Can : ", w.can) + num(" Zırh : ", w.zırh));
        EXPECT_FLOAT_EQ(healthFill(), w.healthFill) << n;
        EXPECT_FLOAT_EQ(armourFill(), w.armourFill) << n;
    }
    // Four rockets at 15 points each, counted both in the total and in the rocket tally.
    EXPECT_FLOAT_EQ(hud().GelenPuan, 60.0f);
    EXPECT_FLOAT_EQ(hud().füzes, 60.0f);
}

TEST_F(DamageTest, barrels_cost_armour_above_25_and_health_with_the_rest_of_the_armour_below) {
    struct Case {
        int can, zırh;
        int wantCan, wantZırh;
    };
    // Above 25 armour a barrel costs 25 health and 50 armour, with no floor. At 25 or less it
    // costs 200 health minus the armour and leaves the armour at 0, so -20 armour makes the blow
    // 220: 1975 becomes 1755.
    const Case cases[] = {
        {2000, 30, 1975, -20},  // armoured branch, armour goes negative
        {1975, -20, 1755, 0},   // the negative armour worsens the next blow
        {2000, 25, 1825, 0},    // below the threshold: 200 less the armour left
        {2000, 26, 1975, -24}, {2000, 1000, 1975, 950}, {-500, 0, -700, 0},
    };
    for (const Case& c : cases) {
        car().Can = c.can;
        car().Zırh = c.zırh;
        // Health and armour are reset for each row but the score is not, so the gain is measured
        // from here.
        const float points = hud().GelenPuan;
        trigger("varil");
        EXPECT_EQ(car().Can, c.wantCan) << c.can << "/" << c.zırh;
        EXPECT_EQ(car().Zırh, c.wantZırh) << c.can << "/" << c.zırh;
        EXPECT_EQ(logLines().back(), num("Varile Çarptı Can : ", c.wantCan) + num(" Zırh : ", c.wantZırh));
        EXPECT_FLOAT_EQ(hud().GelenPuan, points + 5.0f);
    }
    EXPECT_FLOAT_EQ(hud().varils, 30.0f);
    // Unclamped, the fill would be 0.22 - 0.273, which is below zero.
    EXPECT_EQ(healthFill(), 0.0f);  // -700 health: clamped
}

TEST_F(DamageTest, pickups_restore_up_to_their_caps_and_disappear_with_their_sound) {
    struct Case {
        const char* tag;
        int before, after;
        const char* line;
        const char* clip;
        float fill;  // of the health or armour gauge after it (missiles show a sprite instead)
    };
    // Missiles add 1 up to 5, repairs 300 up to 2000, shields 150 up to 1000. The first row shows
    // that a pickup is used up even when nothing can be gained.
    const Case cases[] = {
        {"Füze", 5, 5, "Cephane Alındı: 5", "doldur", 0},
        {"Füze", 3, 4, "Cephane Alındı: 4", "doldur", 0},
        {"Füze", 0, 1, "Cephane Alındı: 1", "doldur", 0},
        {"Tamir", 1800, 2000, "Can Alındı: 2000", "tamir", 1.0f},
        {"Tamir", 1000, 1300, "Can Alındı: 1300", "tamir", 0.727f},
        {"Tamir", 1700, 2000, "Can Alındı: 2000", "tamir", 1.0f},
        {"Kalkan", 900, 1000, "Zırh Alındı: 1000", "kalkan", 1.0f},
        {"Kalkan", -50, 100, "Zırh Alındı: 100", "kalkan", 0.388f},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh scene, since the pickup is switched off once taken and the sound
        // would still be playing from the row before. The reference to the field is bound only
        // after this load.
        load(objectsWithPickups(), vehicleAssets());
        const std::string tag = c.tag;
        int& field = tag == "Füze" ? car().Cephane : tag == "Tamir" ? car().Can : car().Zırh;
        field = c.before;
        contact(tag, 0);
        EXPECT_EQ(field, c.after) << tag << " " << c.before;
        EXPECT_EQ(logLines().back(), c.line);
        EXPECT_FALSE(obj("O_" + tag).activeSelf());
        EXPECT_TRUE(itemSound().isPlaying());
        EXPECT_EQ(itemSound().clip->name(), c.clip);
        if (tag == "Füze") {
            EXPECT_EQ(obj("FüzeG").get<Image>()->sprite->name(), num("R", c.after));
        } else {
            EXPECT_FLOAT_EQ(tag == "Tamir" ? healthFill() : armourFill(), c.fill) << tag << " " << c.before;
        }
    }
}

TEST_F(DamageTest, rubbing_a_barrier_costs_one_armour_and_scores_a_tenth_per_step) {
    car().Zırh = 30;
    for (int step = 0; step < 50; ++step) contact("bariyer", 1);
    EXPECT_EQ(car().Zırh, -20);  // no lower bound
    // Adding a tenth 50 times in floating point need not give exactly 5, hence the tolerance.
    EXPECT_NEAR(hud().GelenPuan, 5.0f, 1e-4f);
    EXPECT_NEAR(hud().bariyers, 5.0f, 1e-4f);
    EXPECT_TRUE(friction().isPlaying());
    // 0.32 - 0.68 x 0.02; still above zero, so no clamping shows here.
    EXPECT_FLOAT_EQ(armourFill(), 0.3064f);  // -20 armour: a little under the empty gauge
    contact("bariyer", 2);
    EXPECT_FALSE(friction().isPlaying());
    // Leaving a barrier raises the drag from its starting 5 to 10.
    EXPECT_EQ(body().drag(), 10.0f);
}

TEST_F(DamageTest, other_tags_and_other_hooks_change_nothing) {
    trigger("başka");
    contact("başka", 0);
    contact("başka", 1);
    contact("başka", 2);
    trigger("Füze");      // a pickup counts only on contact
    contact("varil", 0);  // a barrel only as a trigger
    contact("Roket", 1);
    EXPECT_EQ(car().Can, 2000);
    EXPECT_EQ(car().Zırh, 1000);
    EXPECT_EQ(car().Cephane, 5);
    EXPECT_EQ(hud().GelenPuan, 0.0f);
    // Ending contact with a tag other than the barrier's must leave the drag alone.
    EXPECT_EQ(body().drag(), 5.0f);
    EXPECT_TRUE(obj("O_Füze").activeSelf());
}

TEST_F(DamageTest, shield_mode_ignores_hazards_but_not_pickups) {
    setPref("Koruma", 1);
    trigger("varil");
    trigger("Roket");
    contact("bariyer", 1);
    contact("bariyer", 2);
    // Ramming is called directly, without a hook, so it has to respect the shield flag by itself.
    car().Çarpma();
    EXPECT_EQ(car().Can, 2000);
    EXPECT_EQ(car().Zırh, 1000);
    EXPECT_EQ(hud().GelenPuan, 0.0f);
    EXPECT_EQ(body().drag(), 5.0f);
    car().Cephane = 2;
    contact("Füze", 0);
    EXPECT_EQ(car().Cephane, 3);
}

TEST_F(DamageTest, ramming_a_tank_ends_the_run) {
    run(1.25f);
    engineSound().play();
    car().Çarpma();
    EXPECT_EQ(prefInt("Yürü"), 0);
    EXPECT_EQ(car().Can, 0);
    EXPECT_EQ(car().Zırh, 0);
    EXPECT_FLOAT_EQ(healthFill(), 0.22f);
    EXPECT_FLOAT_EQ(armourFill(), 0.32f);
    EXPECT_EQ(logLines().back(), "Tanka Çarptı Can : 0 Zırh : 0");
    EXPECT_FALSE(engineSound().isPlaying());
    // One frame for the death rule to notice the missing health, then 72 frames of 1/60 s at time
    // scale 1.25, which make up the 1.5 s delay.
    frames(73);
    EXPECT_TRUE(results().enabled());  // the death rule scheduled Dur on the next frame
}

TEST_F(DamageTest, destroyed_tanks_score_and_shots_use_ammunition) {
    car().Tank_Patla();
    car().Tank_Patla();
    EXPECT_FLOAT_EQ(hud().GelenPuan, 50.0f);
    EXPECT_FLOAT_EQ(hud().tanks, 50.0f);
    setPref("Koruma", 1);
    car().Tank_Patla();  // no shield test
    EXPECT_FLOAT_EQ(hud().tanks, 75.0f);
    Image& ammo = *obj("FüzeG").get<Image>();
    car().Cephane_azal();
    EXPECT_EQ(car().Cephane, 4);
    EXPECT_EQ(ammo.sprite->name(), "R4");
    car().Cephane = 1;
    car().Cephane_azal();
    EXPECT_EQ(car().Cephane, 0);
    // At zero the ammunition picture is switched off instead of changing to another sprite.
    EXPECT_FALSE(ammo.enabled());
}

}  // namespace
}  // namespace zy::test
