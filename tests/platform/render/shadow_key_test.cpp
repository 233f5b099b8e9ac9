// The shadow key: the same picture gives the same key; a caster moved or turned by a texel, a
// caster more, or another light's view gives another.
#include "platform/render/shadow_key.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace zy {
namespace {

uint64_t keyOf(const glm::mat4& light, const std::vector<glm::mat4>& casters, float texel = 0.5f) {
    ShadowKey k;
    k.add(light);
    for (const glm::mat4& m : casters) k.add(0, m, texel);
    return k.value;
}

TEST(ShadowKey, changes_with_what_the_shadow_map_would_show_and_only_then) {
    const glm::mat4 light = glm::ortho(-10.f, 10.f, -10.f, 10.f, 1.f, 100.f);
    const glm::mat4 box =
        glm::translate(glm::mat4(1.0f), glm::vec3(3.1f, 0.2f, -4.1f)) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    const uint64_t base = keyOf(light, {box});
    EXPECT_NE(base, 0u);
    EXPECT_EQ(keyOf(light, {box}), base);
    EXPECT_EQ(keyOf(light, {glm::translate(glm::mat4(1.0f), glm::vec3(0.05f, 0, 0)) * box}), base)
        << "a tenth of a texel";
    EXPECT_NE(keyOf(light, {glm::translate(glm::mat4(1.0f), glm::vec3(0.6f, 0, 0)) * box}), base) << "a texel on";
    EXPECT_NE(keyOf(light, {glm::rotate(box, 0.3f, glm::vec3(0, 1, 0))}), base) << "turned";
    EXPECT_NE(keyOf(light, {box, box}), base) << "a caster more";
    EXPECT_NE(keyOf(glm::translate(light, glm::vec3(0.5f, 0, 0)), {box}), base) << "the light's view moved";
    EXPECT_NE(keyOf(light, {}), keyOf(light, {box}));
}

}  // namespace
}  // namespace zy
