// The render lines the desktop bench adds: the scale it drew at (one figure when fixed, the range
// and the number of changes in auto), the pass shares when passes were timed, and how often the
// shadow map was drawn again.
#include "platform/render/render_stats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zy {
namespace {

std::string printed(const RenderFigures& f) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    f.print(out);
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

TEST(RenderFigures, print_the_scale_the_pass_shares_and_the_shadow_redraws) {
    RenderFigures fixed;
    for (int i = 0; i < 4; ++i) {
        RenderStats s;
        s.scale = 0.75f;
        s.shadowRedrawn = i % 2 == 0;
        fixed.add(s);
    }
    EXPECT_EQ(printed(fixed),
              "  render scale: 0.75 in every frame\n"
              "  shadow map drawn again in 2 of 4 frames\n");

    RenderFigures varying;
    for (float scale : {1.0f, 0.7f, 0.5f, 0.5f, 0.55f}) {
        RenderStats s;
        s.scale = scale;
        s.passMs[RenderStats::Opaque] = 6.0;
        s.passMs[RenderStats::Upscale] = 2.0;
        varying.add(s);
    }
    const std::string v = printed(varying);
    EXPECT_NE(v.find("  pass shares (of 8.00 ms timed per frame): shadow map 0%, opaque meshes 75%,"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("upscale 25%\n"), std::string::npos) << v;
    EXPECT_NE(v.find("  upscale pass: 2.00 ms per frame\n"), std::string::npos) << v;
    EXPECT_NE(v.find("  render scale: mean 0.65, median 0.55, from 0.50 to 1.00, 3 changes\n"), std::string::npos) << v;
    EXPECT_EQ(v.find("shadow map drawn again"), std::string::npos) << "no shadows, no line";
    EXPECT_EQ(printed(RenderFigures{}), "");
}

}  // namespace
}  // namespace zy
