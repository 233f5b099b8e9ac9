// References to objects that are destroyed while a script holds them: from the destroy on they
// read as unset, reading through one is the missing-reference error naming its field, and no
// freed memory is reached (run under the sanitizers, which would catch a read after the object
// is freed a physics step later).
#include "platform/scene/ref.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Holds a coin (and a script on the coin's child) and destroys the coin in its first frame, then
// keeps looking at both every frame and every physics step, as a careless script would.
struct CoinHolder : Script {
    Ref<SceneObject> Coin;
    Ref<Recorder> Shine;                 // on a child of the coin
    std::vector<Ref<SceneObject>> Kept;  // copies of the reference, in a list
    std::vector<std::string> seen;
    static void describe(ClassBuilder<CoinHolder>& c) {
        c.setting("Coin", &CoinHolder::Coin).setting("Shine", &CoinHolder::Shine).setting("Kept", &CoinHolder::Kept);
    }
    void onFrame() override {
        if (seen.empty()) {
            seen.push_back(std::string(Coin ? "set" : "unset") + (Shine ? " set" : " unset"));
            destroy(*Coin);
            seen.push_back(std::string(Coin ? "set" : "unset") + (Shine ? " set" : " unset") +
                           (Kept[0] ? " set" : " unset") + (Coin == nullptr ? " null" : ""));
            return;
        }
        seen.push_back(Coin->name());  // throws: the coin is gone
    }
    void onPhysicsStep() override {
        if (Shine) Shine->count += 1;  // never: the coin went in the first frame
    }
};

Registry& refRegistry() {
    static Registry r = [] {
        Registry reg;
        reg.add<Recorder>("Recorder");
        reg.add<CoinHolder>("CoinHolder");
        return reg;
    }();
    return r;
}

TEST(Ref, a_reference_to_a_destroyed_object_reads_as_unset_from_the_destroy_on_and_reaching_it_is_an_error) {
    Engine e(refRegistry(), quietDesc());
    const json coin = {
        {"name", "coin"},
        {"id", "coin"},
        {"children",
         json::array({{{"name", "shine"}, {"id", "shine"}, {"scripts", json::array({{{"class", "Recorder"}}})}}})}};
    const json holder = {
        {"name", "holder"},
        {"scripts", json::array({{{"class", "CoinHolder"},
                                  {"settings", {{"Coin", "@coin"}, {"Shine", "@shine"}, {"Kept", {"@coin"}}}}}})}};
    e.loadSceneJson({{"objects", json::array({holder, coin})}}, "coin.scene.json");
    e.services().time.setTimeScale(1.0f);
    for (int i = 0; i < 6; ++i) e.frame(0.05f);  // physics steps pass: the coin is freed by now
    const CoinHolder& h = *e.scene().find("holder")->get<CoinHolder>();
    ASSERT_EQ(h.seen.size(), 2u) << "nothing was read through the reference";
    EXPECT_EQ(h.seen[0], "set set");
    EXPECT_EQ(h.seen[1], "unset unset unset null") << "unset at once, the copies and a component on a child too";
    EXPECT_EQ(e.scene().find("coin"), nullptr);
    ASSERT_EQ(e.services().log.lines().size(), 5u);
    for (const std::string& l : e.services().log.lines())
        EXPECT_EQ(l, "error: CoinHolder.onFrame on 'holder': missing reference 'Coin'");
}

// A reference taken to an object that is already destroyed is unset; one taken again to a live
// object is set: the mark goes with the target, not with the field.
TEST(Ref, a_reference_follows_its_target_when_pointed_elsewhere) {
    Engine e(refRegistry(), quietDesc());
    e.loadSceneJson({{"objects", json::array({{{"name", "a"}}, {{"name", "b"}}})}}, "ab.scene.json");
    SceneObject& a = *e.scene().find("a");
    SceneObject& b = *e.scene().find("b");
    e.services().scene.destroy(a);
    Ref<SceneObject> r = &a;
    EXPECT_FALSE(r);
    r = &b;
    EXPECT_TRUE(r);
    Ref<SceneObject> copy = r;
    e.services().scene.destroy(b);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(r);
    for (int i = 0; i < 3; ++i) e.frame(0.05f);
    EXPECT_EQ(r.get(), nullptr);
}

}  // namespace
}  // namespace zy::test
