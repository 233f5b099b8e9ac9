// Debris released from kinematic: it falls, tumbles, piles up and comes to rest; resting bodies
// sleep and wake when touched or moved.
#include <cstring>

#include "tests/platform/physics/physics_fixture.h"

namespace zy::test {

TEST_F(PhysicsTest, released_debris_falls_tumbles_piles_up_and_sleeps) {
    box("road", {0, -5, 0}, {40, 10, 40});
    // A "tank" whose direct children are the pieces, held kinematic until it is hit.
    SceneObject& tank = building->create("tank");
    tank.setLocalPosition({0, 3, 0});
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        SceneObject& p = box("piece", {(i % 3 - 1) * 0.9f, (i / 3) * 1.6f, (i % 2) * 0.7f}, {1.6f, 0.8f, 1.2f}, &tank);
        p.setLocalRotation(eulerToQuat({10.0f * i, 25.0f * i, 5.0f * i}));
        addBody(p, 2.0f, true).setDrag(2.0f);
        pieces.push_back(&p);
    }
    start();
    steps(10);
    std::vector<Quat> before;
    for (SceneObject* p : pieces) before.push_back(p->rotation()), body(*p).setKinematic(false);
    steps(200);
    float lowest = 1e9f, highest = -1e9f;
    int turned = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SceneObject& p = *pieces[i];
        EXPECT_TRUE(body(p).sleeping()) << "piece " << i;
        // The lowest corner of each piece, against the road's top at 0.
        const BoxCollider& c = col(p);
        float bottom = 1e9f;
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner((k & 1 ? 0.5f : -0.5f) * c.size().x, (k & 2 ? 0.5f : -0.5f) * c.size().y,
                              (k & 4 ? 0.5f : -0.5f) * c.size().z);
            bottom = std::min(bottom, p.toWorld(corner).y);
        }
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom);
        if (std::fabs(glm::dot(p.rotation(), before[i])) < 0.99f) ++turned;
    }
    EXPECT_GT(lowest, -0.01f);  // none sunk into the road
    EXPECT_GT(highest, 0.3f);   // some rest on others
    EXPECT_GE(turned, 2);       // they tumbled
}

TEST_F(PhysicsTest, a_sleeping_body_wakes_when_touched_or_moved) {
    SceneObject& ground = box("ground", {0, -1, 0}, {100, 2, 100});
    SceneObject& a = box("a", {0, 0.5f, 0}, {1, 1, 1});
    addBody(a);
    SceneObject& b = box("b", {10, 0.5f, 0}, {1, 1, 1});
    addBody(b);
    SceneObject& c = box("c", {20, 0.5f, 0}, {1, 1, 1});
    addBody(c);
    SceneObject& d = box("d", {30, 0.5f, 0}, {1, 1, 1});
    addBody(d);
    SceneObject& pad = box("pad", {60, -0.5f, 0}, {2, 1, 2});  // a movable static support, off the ground
    SceneObject& e = box("e", {60, 0.5f, 0}, {1, 1, 1});
    addBody(e);
    SceneObject& holder = building->create("holder");
    box("shelf", {90, -0.5f, 0}, {2, 1, 2}, &holder);  // a static support under a parent
    SceneObject& f = box("f", {90, 0.5f, 0}, {1, 1, 1});
    addBody(f);
    box("base", {120, -0.5f, 0}, {2, 1, 2});
    SceneObject& h = box("h", {120, 0.5f, 0}, {1, 1, 1});  // a sleeping stack: g on h
    addBody(h);
    SceneObject& g = box("g", {120, 1.5f, 0}, {1, 1, 1});
    addBody(g);
    start();
    steps(40);
    for (SceneObject* o : {&a, &b, &c, &d, &e, &f, &g, &h}) ASSERT_TRUE(body(*o).sleeping()) << o->name();

    // Touched: a box dropped on it.
    SceneObject& dropped = box("dropped", {0, 3, 0}, {1, 1, 1});
    addBody(dropped);
    engine.scene().addToScene(dropped);
    // Moved: a teleport.  Pushed: a force.
    b.setPosition({10, 0.5f, 5});
    body(c).addForce({0, 0, 1});
    // Its support moved away, or destroyed (through its parent, or a sleeping body under it).
    pad.setPosition({60, -0.5f, 30});
    engine.services().scene.destroy(holder);
    engine.services().scene.destroy(h);
    steps(6);
    EXPECT_FALSE(body(a).sleeping());
    EXPECT_FALSE(body(b).sleeping());
    EXPECT_FALSE(body(c).sleeping());
    EXPECT_TRUE(body(d).sleeping());  // nothing happened to it
    EXPECT_FALSE(body(e).sleeping());
    EXPECT_LT(e.position().y, 0.0f);  // and it falls
    EXPECT_FALSE(body(f).sleeping());
    EXPECT_LT(f.position().y, 0.0f);
    EXPECT_FALSE(body(g).sleeping());
    EXPECT_LT(g.position().y, 1.0f);
    // Its support switched off.
    steps(40);
    ASSERT_TRUE(body(d).sleeping());
    ground.setActive(false);
    steps(2);
    EXPECT_FALSE(body(d).sleeping());
    EXPECT_LT(d.position().y, 0.5f);
}

}  // namespace zy::test
