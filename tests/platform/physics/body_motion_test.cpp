// Bodies in motion: force, drag and gravity against their formulas, constraints, kinematic
// bodies following their transform, and the switch from kinematic to dynamic.
#include <functional>

#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

namespace {

struct Motion {
    const char* name;
    float mass, drag;
    Vec3 force;  // applied before every step (a continuous force)
    bool gravity;
    Vec3 v0;
};

}  // namespace

// v(n+1) = (v(n) + F/m dt + g dt) / (1 + drag dt);  x(n+1) = x(n) + v(n+1) dt
TEST_F(PhysicsTest, force_gravity_and_drag_follow_their_formulas) {
    const Motion cases[] = {
        {"force", 2.0f, 0.0f, {0, 0, 100}, false, {0, 0, 0}},
        {"drag", 1.0f, 5.0f, {0, 0, 0}, false, {30, 0, 0}},
        {"steering with drag 10", 10.0f, 10.0f, {0, 0, 13500}, false, {0, 0, 0}},
        {"falling under heavy drag", 1.0f, 50.0f / 3.0f, {0, 0, 0}, true, {0, 0, 0}},
        {"force against gravity", 3.0f, 0.5f, {0, 900, 0}, true, {1, 2, 3}},
    };
    std::vector<RigidBody*> bodies;
    for (const Motion& c : cases) {
        SceneObject& o = building->create(c.name);
        RigidBody& b = addBody(o, c.mass);
        b.setDrag(c.drag);
        b.setUseGravity(c.gravity);
        b.setVelocity(c.v0);
        bodies.push_back(&b);
    }
    start();
    const float dt = 0.02f;
    const Vec3 g(0.0f, -500.0f, 0.0f);
    std::vector<Vec3> v, x;
    for (const Motion& c : cases) v.push_back(c.v0), x.push_back(Vec3(0.0f));
    for (int s = 0; s < 60; ++s) {
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->addForce(cases[i].force);
        steps(1);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Motion& c = cases[i];
            v[i] = (v[i] + c.force / c.mass * dt + (c.gravity ? g * dt : Vec3(0.0f))) / (1.0f + c.drag * dt);
            x[i] += v[i] * dt;
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(bodies[i]->velocity()[k], v[i][k], 1e-3f * (1.0f + std::fabs(v[i][k])));
            EXPECT_NEAR(bodies[i]->object().position()[k], x[i][k], 1e-3f * (1.0f + std::fabs(x[i][k])));
        }
    }
    // Heavy drag after gravity: the fall settles at 30 u/s.
    EXPECT_NEAR(bodies[3]->velocity().y, -30.0f, 0.01f);
}

TEST_F(PhysicsTest, a_force_applied_once_acts_in_one_step_only) {
    SceneObject& o = building->create("o");
    RigidBody& b = addBody(o, 4.0f);
    b.setUseGravity(false);
    start();
    b.addForce({0, 0, 200});
    steps(1);
    EXPECT_FLOAT_EQ(b.velocity().z, 200.0f / 4.0f * 0.02f);
    steps(5);
    EXPECT_FLOAT_EQ(b.velocity().z, 1.0f);
    EXPECT_EQ(b.pendingForce(), Vec3(0.0f));
}

TEST_F(PhysicsTest, constraints_freeze_the_named_axes) {
    box("ground", {0, -1, 0}, {100, 2, 100});
    // Frozen x and z: pushed sideways it only falls.
    SceneObject& slider = box("slider", {0, 10, 0}, {1, 1, 1});
    Constraints c1;
    c1.freezePosition[0] = c1.freezePosition[2] = true;
    addBody(slider).setConstraints(c1);
    // Frozen rotation: dropped on a corner, it lands without turning.
    SceneObject& upright = box("upright", {10, 3, 0}, {2, 2, 2});
    upright.setLocalRotation(eulerToQuat({30, 0, 20}));
    Constraints c2;
    for (bool& f : c2.freezeRotation) f = true;
    addBody(upright).setConstraints(c2);
    // Frozen y: gravity does nothing.
    SceneObject& floating = box("floating", {-10, 5, 0}, {1, 1, 1});
    Constraints c3;
    c3.freezePosition[1] = true;
    addBody(floating).setConstraints(c3);
    start();
    const Quat uprightRot = upright.rotation();
    body(slider).setVelocity({40, 0, -40});
    body(upright).setAngularVelocity({3, 3, 3});
    for (int s = 0; s < 100; ++s) {
        body(slider).addForce({500, 0, 500});
        steps(1);
    }
    EXPECT_FLOAT_EQ(slider.position().x, 0.0f);
    EXPECT_FLOAT_EQ(slider.position().z, 0.0f);
    EXPECT_NEAR(slider.position().y, 0.5f, 0.01f);
    EXPECT_EQ(upright.rotation(), uprightRot);
    EXPECT_EQ(body(upright).angularVelocity(), Vec3(0.0f));
    EXPECT_LT(upright.position().y, 3.0f);  // it fell and rests on its lowest corner
    EXPECT_FLOAT_EQ(floating.position().y, 5.0f);
}

TEST_F(PhysicsTest, kinematic_bodies_follow_their_transform_and_carry_what_rests_on_them) {
    SceneObject& lift = box("lift", {0, 0, 0}, {10, 1, 10});
    addBody(lift, 1.0f, /*kinematic=*/true);
    SceneObject& crate = box("crate", {0, 1.0f, 0}, {1, 1, 1});
    addBody(crate);
    start();
    steps(10);
    for (int s = 0; s < 50; ++s) {
        const Vec3 want = lift.position() + Vec3(0, 0.05f, 0);
        lift.setPosition(want);
        steps(1);
        EXPECT_EQ(lift.position(), want);  // no gravity, no push on a kinematic body
    }
    // Transform writes are teleports, not motion: the crate is pushed out of the lift's way
    // step by step, so it rides a little low while the lift rises, and settles when it stops.
    EXPECT_NEAR(crate.position().y, lift.position().y + 1.0f, 0.1f);
    steps(10);
    EXPECT_NEAR(crate.position().y, lift.position().y + 1.0f, 0.003f);
    EXPECT_EQ(body(lift).velocity(), Vec3(0.0f));
}

TEST_F(PhysicsTest, a_body_released_from_kinematic_falls_from_rest) {
    SceneObject& piece = box("piece", {0, 50, 0}, {1, 1, 1});
    RigidBody& b = addBody(piece, 1.0f, /*kinematic=*/true);
    start();
    steps(20);
    EXPECT_FLOAT_EQ(piece.position().y, 50.0f);
    b.setKinematic(false);
    steps(5);
    // Semi-implicit Euler from rest: y = 50 - g dt^2 (1 + 2 + ... + n).
    EXPECT_NEAR(piece.position().y, 50.0f - 500.0f * 0.02f * 0.02f * 15.0f, 1e-3f);
    EXPECT_NEAR(b.velocity().y, -50.0f, 1e-3f);
    // Made kinematic again it stops where it is, and falls anew from rest when released.
    b.setKinematic(true);
    const float y = piece.position().y;
    steps(5);
    EXPECT_FLOAT_EQ(piece.position().y, y);
    EXPECT_EQ(b.velocity(), Vec3(0.0f));
    b.setKinematic(false);
    steps(1);
    EXPECT_NEAR(b.velocity().y, -10.0f, 1e-4f);
}

TEST_F(PhysicsTest, writing_a_transform_teleports_the_body_and_keeps_its_velocity) {
    SceneObject& root = building->create("segment");
    SceneObject& o = box("o", {0, 0, 0}, {1, 1, 1}, &root);
    addBody(o).setUseGravity(false);
    start();
    body(o).setVelocity({0, 0, 10});
    steps(1);
    o.setPosition({100, 7, 0});
    steps(1);
    EXPECT_NEAR(o.position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(o.position().z, 0.2f, 1e-4f);
    // A parent's move carries the body too.
    root.setPosition({-50, 0, 0});
    steps(1);
    EXPECT_NEAR(o.position().x, 50.0f, 1e-3f);
    EXPECT_NEAR(o.position().z, 0.4f, 1e-4f);
    EXPECT_EQ(body(o).velocity(), Vec3(0, 0, 10));
}

}  // namespace zy::test

namespace zy::test {

// A body resting on the ground (awake, not yet asleep) keeps its pose bit for bit from step to
// step, so the world leaves its object alone then; every change made to it from outside must
// still take effect in the next step, and its velocity must read as the world's. (A slide loses
// the ground's friction, 0.5 x 500 x 0.02 = 5 u/s, in the step.)
TEST_F(PhysicsTest, a_resting_body_answers_every_change_made_to_it) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& o, SceneObject& carrier)> change;
        std::function<void(SceneObject& o, Vec3 before)> expect;
    };
    const std::vector<Case> cases = {
        {"velocity",
         [](SceneObject& o, SceneObject&) {
             body(o).setVelocity({50, 0, 0});
         },
         [](SceneObject& o, Vec3 before) { EXPECT_NEAR(o.position().x - before.x, 0.9f, 0.01f); }},
        {"velocity into the ground",
         [](SceneObject& o, SceneObject&) {
             body(o).setVelocity({0, -10, 0});
         },
         [](SceneObject& o, Vec3 before) {
             EXPECT_NEAR(body(o).velocity().y, 0.0f, 0.01f);
             EXPECT_NEAR(o.position().y, before.y, 1e-3f);
         }},
        {"teleport", [](SceneObject& o, SceneObject&) { o.setPosition(o.position() + Vec3(0, 0, 7)); },
         [](SceneObject& o, Vec3 before) { EXPECT_NEAR(o.position().z - before.z, 7.0f, 1e-4f); }},
        {"parent", [](SceneObject&, SceneObject& carrier) { carrier.setPosition(carrier.position() + Vec3(0, 0, -3)); },
         [](SceneObject& o, Vec3 before) { EXPECT_NEAR(o.position().z - before.z, -3.0f, 1e-4f); }},
        {"force",
         [](SceneObject& o, SceneObject&) {
             body(o).addForce({0, 0, 2500});
         },
         [](SceneObject& o, Vec3) { EXPECT_NEAR(body(o).velocity().z, 45.0f, 0.01f); }},
        {"gravity off, upwards",
         [](SceneObject& o, SceneObject&) {
             body(o).setUseGravity(false);
             body(o).setVelocity({0, 10, 0});
         },
         [](SceneObject& o, Vec3 before) { EXPECT_NEAR(o.position().y - before.y, 0.2f, 1e-3f); }},
    };
    box("ground", {0, -1, 0}, {200, 2, 200});
    std::vector<SceneObject*> boxes, carriers;
    for (size_t i = 0; i < cases.size(); ++i) {
        SceneObject& carrier = building->create("carrier" + std::to_string(i));
        carrier.setLocalPosition({10.0f * static_cast<float>(i), 0, 0});
        SceneObject& o = box(cases[i].name, {0, 0.5f, 0}, {1, 1, 1}, &carrier);
        addBody(o);
        boxes.push_back(&o);
        carriers.push_back(&carrier);
    }
    start();
    steps(10);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        SceneObject& o = *boxes[i];
        ASSERT_FALSE(body(o).sleeping());
        const Vec3 p = o.position();
        steps(1);
        EXPECT_EQ(o.position(), p) << "not at rest";
        cases[i].change(o, *carriers[i]);
        steps(1);
        cases[i].expect(o, p);
    }
}

}  // namespace zy::test
