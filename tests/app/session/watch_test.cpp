// The playback of a recording in the game (app/session/watch.h): the viewer's gamepad, Escape and
// touch reach it, and a line that names nothing only once it plays stops it, the game going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/probe.h"
#include "app/session/session.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// A recording of a short session that starts a run at frame 10.
std::string recordedRun() {
    const fs::path dir = tempPath("watch");
    fs::create_directories(dir);
    const fs::path rec = dir / "rec.tl";
    const SimResult r = runSim("--quiet --frames 200 --record " + shellQuote(rec.string()), "10 click Start\n");
    EXPECT_EQ(r.code, 0) << r.err;
    std::string text = readFile(rec);
    fs::remove_all(dir);
    return text;
}

app::SessionDesc game(std::vector<std::string>* notices = nullptr, std::ostream* out = nullptr) {
    app::SessionDesc d;
    d.buildScenes = {app::defaultScenePath()};
    if (notices) d.notice = [notices](const std::string& line) { notices->push_back(line); };
    d.out = out;
    return d;
}

// The centre of a control of the playback's, in the pixels of the default 1280 × 720 screen.
void tapAt(app::Session& s, const std::string& control) {
    std::istringstream rect(app::evaluate(s.engine(), "rect:" + control));
    float x = 0, y = 0, w = 0, h = 0;
    rect >> x >> y >> w >> h;
    ASSERT_GT(w, 0) << control << " is not on the screen";
    s.pointerDown(0, x + w / 2, y + h / 2, 1280, 720);
    s.pointerUp(0, x + w / 2, y + h / 2, 1280, 720);
}

TEST(Watch, the_viewers_gamepad_escape_and_touch_reach_the_playback) {
    const std::string text = recordedRun();
    struct Case {
        const char* what;
        std::function<void(app::Session&)> act;
        bool held, ended;
    } cases[] = {
        {"the gamepad's start", [](app::Session& s) { s.padButton(PadButton::Start, true); }, true, false},
        {"P", [](app::Session& s) { s.keyDown(Key::P); }, true, false},
        {"Escape", [](app::Session& s) { s.keyDown(Key::Escape); }, false, true},
        {"a touch on Geç", [](app::Session& s) { tapAt(s, "Geç"); }, false, true},
        {"a touch on Hızlı", [](app::Session& s) { tapAt(s, "Hızlı"); }, false, false},
    };
    for (const Case& c : cases) {
        app::Session s(game());
        s.start();
        s.watch(text, "rec.tl");
        for (int f = 0; f < 40; ++f) s.frame();
        c.act(s);
        const std::string before = app::evaluate(s.engine(), "frame");
        s.frame();
        s.frame();
        EXPECT_EQ(s.watching(), !c.ended) << c.what;
        if (!c.ended) EXPECT_EQ(app::evaluate(s.engine(), "frame") == before, c.held) << c.what;
        // The recorded run goes on in the playback; the game's engine is on its start screen.
        EXPECT_EQ(s.engine().services().prefs.getInt("Yürü"), c.ended ? 0 : 1) << c.what;
    }
}

// Checked before it plays, a recording's "#tag" line is resolved only when it comes (the tag names
// the first active object then): one that names nothing stops the playback there, the player is
// told, and the game goes on where it was.
TEST(Watch, a_line_that_names_nothing_when_it_plays_stops_the_playback_and_the_game_goes_on) {
    std::string text = recordedRun();
    text.insert(text.rfind("# end: "), "50 activate #NoSuchTag\n");
    std::vector<std::string> notices;
    std::ostringstream log;
    app::Session s(game(&notices, &log));
    s.start();
    s.watch(text, "rec.tl");
    EXPECT_TRUE(s.watching());
    for (int f = 0; f < 60 && s.watching(); ++f) s.frame();
    EXPECT_FALSE(s.watching());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("Bu koşu izlenemiyor: rec.tl:", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("no object '#NoSuchTag'"), std::string::npos) << notices[0];
    EXPECT_NE(log.str().find("the playback stopped: rec.tl:"), std::string::npos) << log.str();
    EXPECT_EQ(app::evaluate(s.engine(), "Start.active"), "true") << "the game's start screen is back";
    s.frame();
    EXPECT_FALSE(s.watching());
}

}  // namespace
}  // namespace zy::test
