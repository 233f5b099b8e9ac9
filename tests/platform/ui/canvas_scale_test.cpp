// Canvas scaling: reference pixels to screen pixels by the canvas's rule.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace zy::test {
namespace {

TEST(CanvasScale, fit_keeps_the_reference_in_view_and_short_side_keeps_sizes_upright_or_on_the_side) {
    struct Case {
        CanvasScale mode;
        float w, h, scale;
    } cases[] = {
        {CanvasScale::Fit, 1280, 720, 1.0f},
        {CanvasScale::Fit, 390, 844, 390.0f / 1280},
        {CanvasScale::Fit, 844, 390, 390.0f / 720},
        {CanvasScale::ShortSide, 1280, 720, 1.0f},
        {CanvasScale::ShortSide, 1920, 1080, 1.5f},
        {CanvasScale::ShortSide, 390, 844, 390.0f / 720},
        {CanvasScale::ShortSide, 844, 390, 390.0f / 720},
    };
    // The canvas keeps its default reference size, which the table takes to be 1280 x 720. At 390
    // x 844, Fit takes the smaller of 390 / 1280 and 844 / 720, while ShortSide divides the short
    // sides, 390 / 720, and so gives the same scale at 844 x 390.
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.scaleMode = c.mode;
        EXPECT_FLOAT_EQ(canvas.scaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace zy::test
