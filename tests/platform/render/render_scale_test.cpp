// The render scale: the option's text, and the automatic scale against a modelled device whose
// frame has a fixed part and a part that grows with the pixels drawn. It must reach the budget,
// keep to its floor, come back up when the load goes, and settle instead of flickering, with or
// without vsync.
#include "platform/render/render_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/errors.h"

namespace zy {
namespace {

TEST(RenderScale, the_option_takes_auto_or_a_scale_from_a_quarter_to_one) {
    struct Case {
        const char* text;
        bool ok, autoScale;
        float scale;
    } cases[] = {
        {"auto", true, true, 1.0f},   {"1", true, false, 1.0f},     {"0.75", true, false, 0.75f},
        {"0.25", true, false, 0.25f}, {"0.2", false, false, 0.0f},  {"1.5", false, false, 0.0f},
        {"0", false, false, 0.0f},    {"", false, false, 0.0f},     {"0.75x", false, false, 0.0f},
        {"half", false, false, 0.0f}, {"-0.5", false, false, 0.0f}, {"nan", false, false, 0.0f},
    };
    for (const Case& c : cases) {
        RenderSettings s;
        if (!c.ok) {
            try {
                parseRenderScale(c.text, "--render-scale", s);
                ADD_FAILURE() << "'" << c.text << "' was taken";
            } catch (const InputError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find("--render-scale"), std::string::npos) << what;
                EXPECT_NE(what.find("'" + std::string(c.text) + "'"), std::string::npos) << what;
            }
            continue;
        }
        ASSERT_NO_THROW(parseRenderScale(c.text, "--render-scale", s)) << c.text;
        EXPECT_EQ(s.autoScale, c.autoScale) << c.text;
        if (!c.autoScale) {
            EXPECT_FLOAT_EQ(s.scale, c.scale) << c.text;
        }
    }
    EXPECT_EQ(scaledSide(1280, 0.75f), 960);
    EXPECT_EQ(scaledSide(720, 0.5f), 360);
    EXPECT_EQ(scaledSide(1, 0.25f), 1);
}

// A device: `fixedMs` whatever the scale, `pixelMs` more at full scale (× scale²); with vsync a
// frame lasts a whole number of 16.67 ms intervals.
struct Device {
    double fixedMs, pixelMs;
    bool vsync = false;
    double frame(float s) const {
        const double ms = fixedMs + pixelMs * static_cast<double>(s) * static_cast<double>(s);
        return vsync ? std::ceil(ms / 16.667 - 1e-9) * 16.667 : ms;
    }
};

struct Outcome {
    int changes = 0;
    float lowest = 1.0f, last = 1.0f;
    double slowFrames = 0;  // share of frames over the budget
};

// Drives the controller for `seconds` of frames; counts what it did in the last `judged` seconds.
Outcome drive(RenderScaleController& c, const Device& d, double seconds, double judged) {
    Outcome r;
    double t = 0;
    int frames = 0;
    const int before = c.changes();
    int changesAtJudge = -1;
    while (t < seconds) {
        const double ms = d.frame(c.scale());
        t += ms / 1000.0;
        c.onFrame(ms);
        if (t >= seconds - judged) {
            if (changesAtJudge < 0) changesAtJudge = c.changes();
            ++frames;
            r.slowFrames += ms > 16.6 * 1.2 ? 1 : 0;
            r.lowest = std::min(r.lowest, c.scale());
        }
    }
    r.changes = c.changes() - (changesAtJudge < 0 ? before : changesAtJudge);
    r.slowFrames /= std::max(frames, 1);
    r.last = c.scale();
    return r;
}

TEST(RenderScale, auto_lowers_the_scale_until_the_frame_fits_then_holds_it) {
    // 6 ms fixed + 20 ms of pixels: 26 ms at full scale, fits from about 0.7 down.
    RenderScaleController c(0.5f, 16.6);
    const Device slow{6.0, 20.0};
    const Outcome r = drive(c, slow, 60.0, 50.0);
    EXPECT_LT(r.last, 0.8f);
    EXPECT_GE(r.last, 0.5f);
    EXPECT_LE(slow.frame(r.last), 16.6 * 1.05) << "at scale " << r.last;
    EXPECT_GT(slow.frame(r.last), 16.6 * 0.6) << "lowered further than it needed, to " << r.last;
    EXPECT_LE(r.changes, 4) << "the scale kept moving once settled";
    EXPECT_LT(r.slowFrames, 0.05);
}

TEST(RenderScale, auto_keeps_to_its_floor_and_comes_back_up_when_the_load_goes) {
    RenderScaleController c(0.6f, 16.6);
    const Outcome heavy = drive(c, Device{14.0, 40.0}, 20.0, 15.0);  // over budget even at the floor
    EXPECT_FLOAT_EQ(heavy.lowest, 0.6f);
    EXPECT_FLOAT_EQ(heavy.last, 0.6f);
    EXPECT_EQ(heavy.changes, 0) << "no flicker at the floor";
    EXPECT_TRUE(c.strained()) << "at the floor and over budget";
    const Outcome light = drive(c, Device{2.0, 6.0}, 30.0, 5.0);
    EXPECT_FLOAT_EQ(light.last, 1.0f);
    EXPECT_FALSE(c.strained());
    EXPECT_EQ(light.changes, 0);
}

TEST(RenderScale, under_vsync_it_tries_a_step_up_now_and_then_and_backs_off_when_it_fails) {
    // Fits the 16.67 ms interval up to a scale of about 0.76; above, a frame takes two intervals.
    RenderScaleController c(0.5f, 16.6);
    const Device d{5.0, 20.0, true};
    const Outcome r = drive(c, d, 300.0, 240.0);
    EXPECT_GE(r.last, 0.6f);
    EXPECT_LE(d.frame(r.last), 16.7);
    EXPECT_LE(r.changes, 12) << "the failed steps up must come ever more seldom";
    EXPECT_LT(r.slowFrames, 0.02);
}

TEST(RenderScale, pauses_and_hitches_are_not_taken_for_the_renderer_s_pace) {
    RenderScaleController c(0.5f, 16.6);
    for (int i = 0; i < 200; ++i) c.onFrame(i % 10 == 0 ? 1000.0 : 10.0);  // a load every tenth frame
    c.onFrame(0.0);
    c.onFrame(-3.0);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.changes(), 0);
}

}  // namespace
}  // namespace zy
