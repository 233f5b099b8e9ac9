// The options table: every front end reads a shared option the same way and refuses a bad value
// with the same message; each one's help and docs list what the table gives it.
#include "app/session/option_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "platform/foundation/errors.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

using app::FrontEnd;

// The bad-value test walks this list, so a front end left out of it would go untested there
// without any failure.
const FrontEnd kFronts[] = {FrontEnd::desktop, FrontEnd::simulator, FrontEnd::page};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w == "''" ? "" : w);
    return out;
}

// The message readOptions gives, or "" when it takes the arguments.
std::string refusal(FrontEnd front, const std::vector<std::string>& args) {
    // Only InputError counts as a refusal; an exception of another type leaves this function and
    // fails the test instead of being compared as a message.
    try {
        app::readOptions(front, args);
    } catch (const InputError& e) {
        return e.what();
    }
    return "";
}

// The first line a binary writes on stderr for a bad command line, without its name; it must
// exit 2.
std::string binaryRefusal(const std::string& binary, const std::string& args) {
    const SimResult r = runCommand(binary + " " + args);
    EXPECT_EQ(r.code, 2) << binary << " " << args << "\n" << r.err;
    const std::string line = r.err.substr(0, r.err.find('\n'));
    // Cut at the first ": " only, since a message may hold another one: "NAME: --size: each side
    // must be ..." has to keep its "--size: " to equal what readOptions threw.
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

// Gives "" when the build names no desktop binary or the named file isn't there. Callers must test
// for that before running it; they then skip the checks on the binary, while those made through
// readOptions still run.
std::string desktopBinary() {
#ifdef ZY_DESKTOP_BINARY
    if (std::filesystem::exists(ZY_DESKTOP_BINARY)) return ZY_DESKTOP_BINARY;
#endif
    return "";
}

// A bad value of a shared option: one message, whichever front end takes the option. The page's
// arguments are its URL's parameters as the page passes them, "--name value".
TEST(OptionTable, a_bad_value_gets_the_same_message_from_every_front_end_that_takes_the_option) {
    struct Case {
        std::string option, value, says;
    };
    // Several values sit just outside a limit: 18446744073709551616 is one more than a 64-bit
    // unsigned number can hold, and 17 samples is one over the 16 allowed. The nan cases matter
    // because a NaN compares false with both ends of a range, so a check written as "below the
    // minimum or above the maximum" would let it through.
    const std::vector<Case> cases = {
        {"seed", "x", "--seed needs a whole number from 0 to 18446744073709551615, not 'x'"},
        {"seed", "-1", "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {"seed", "18446744073709551616",
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {"size", "12x", "--size takes WIDTHxHEIGHT, such as 1280x720, not '12x'"},
        {"size", "1280", "--size takes WIDTHxHEIGHT, such as 1280x720, not '1280'"},
        {"size", "10x10", "--size: each side must be 16 to 8192 pixels, not '10x10'"},
        {"safe-area", "1,2,3",
         "--safe-area takes four insets in pixels, TOP,RIGHT,BOTTOM,LEFT, such as 47,0,34,0, not '1,2,3'"},
        {"safe-area", "0,0,nan,0", "--safe-area: each inset must be a number of pixels from 0 to 4096, not 'nan'"},
        {"safe-area", "0,0,0,5000", "--safe-area: each inset must be a number of pixels from 0 to 4096, not '5000'"},
        {"render-scale", "2", "--render-scale takes auto or a scale from 0.25 to 1 (such as 0.75), not '2'"},
        {"decimal", "ab", "--decimal takes one printable character, such as . or ',', not 'ab'"},
        {"decimal", "0", "--decimal takes one printable character, such as . or ',', not '0'"},
        {"frames", "zero", "--frames needs a number, not 'zero'"},
        {"fps", "0", "--fps must be a number of frames a second from 0.001 to 1000000, not '0'"},
        {"fps", "nan", "--fps must be a number of frames a second from 0.001 to 1000000, not 'nan'"},
        {"msaa", "17", "--msaa takes 0 to 16 samples, not '17'"},
        {"dpr", "9", "--dpr takes a pixel ratio from 0.5 to 8, not '9'"},
    };
    const std::string desktop = desktopBinary();
    for (const Case& c : cases) {
        int fronts = 0;
        for (FrontEnd f : kFronts) {
            // Not every front end takes each option, so those without it are passed over here; the
            // count below keeps a case from being passed over by all of them.
            if (!app::findOption(f, c.option)) continue;
            ++fronts;
            EXPECT_EQ(refusal(f, {"--" + c.option, c.value}), c.says) << static_cast<int>(f);
        }
        // Without this, a misspelt or removed option name would skip every comparison and the case
        // would pass having checked nothing.
        EXPECT_GT(fronts, 0) << c.option;
        // The binaries say it too, after their name.
        const std::string args = "--" + c.option + " " + shellQuote(c.value);
        if (app::findOption(FrontEnd::simulator, c.option)) {
            EXPECT_EQ(binaryRefusal(ZY_SIM_BINARY, args), c.says);
        }
        // DISPLAY is taken out of the environment, so the refusal has to come without an X display
        // to connect to.
        if (!desktop.empty() && app::findOption(FrontEnd::desktop, c.option)) {
            EXPECT_EQ(binaryRefusal("env -u DISPLAY " + desktop, args), c.says);
        }
    }
}

TEST(OptionTable, what_a_front_end_does_not_take_is_refused_saying_who_takes_it) {
    struct Case {
        FrontEnd front;
        std::string args, says;
    };
    // The wording depends on the front end: the page speaks of a "parameter" where the other two
    // say "option", and an option known elsewhere is refused with the names of those that do take
    // it. A value missing at the end of the arguments has its own message.
    const std::vector<Case> cases = {
        {FrontEnd::simulator, "--wobble", "unknown option '--wobble'"},
        {FrontEnd::desktop, "-x", "unknown option '-x'"},
        {FrontEnd::page, "--wobble 1", "unknown parameter '--wobble'"},
        {FrontEnd::desktop, "--quiet", "unknown option '--quiet' (only the simulator takes it)"},
        {FrontEnd::simulator, "--mute", "unknown option '--mute' (the desktop game and the browser page take it)"},
        {FrontEnd::simulator, "--dpr 2", "unknown option '--dpr' (only the browser page takes it)"},
        {FrontEnd::page, "--frames 3", "unknown parameter '--frames' (the desktop game and the simulator take it)"},
        {FrontEnd::simulator, "--frames", "--frames needs a value"},
        {FrontEnd::desktop, "--seed", "--seed needs a value"},
        // The desktop game runs at least one frame; the simulator may run none.
        {FrontEnd::desktop, "--frames 0", "--frames must be 1 or more, not '0'"},
        {FrontEnd::simulator, "--frames -1", "--frames must be 0 or more, not '-1'"},
        // On the page a switch is on without a value or with 1, off with 0.
        {FrontEnd::page, "--autopilot 2", "--autopilot takes no value, 1 (on) or 0 (off), not '2'"},
        {FrontEnd::page, "--mute yes", "--mute takes no value, 1 (on) or 0 (off), not 'yes'"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.front, words(c.args)), c.says) << c.args;

    const std::string desktop = desktopBinary();
    EXPECT_EQ(binaryRefusal(ZY_SIM_BINARY, "--mute"),
              "unknown option '--mute' (the desktop game and the browser page take it)");
    if (!desktop.empty()) {
        EXPECT_EQ(binaryRefusal("env -u DISPLAY " + desktop, "--quiet"),
                  "unknown option '--quiet' (only the simulator takes it)");
    }
}

TEST(OptionTable, good_values_read_the_same_everywhere) {
    for (FrontEnd f : {FrontEnd::desktop, FrontEnd::simulator}) {
        // The seed is the largest 64-bit unsigned value, the "-" after --timeline must be read as
        // its value and not as an option, and --size comes twice to show which one wins.
        const app::OptionValues v =
            app::readOptions(f, words("--seed 18446744073709551615 --size 390x844 --safe-area 47,0,34.5,0 --decimal , "
                                      "--frames 3 --autopilot --timeline - --size 640x360"));
        EXPECT_EQ(v.seed, 18446744073709551615ull);
        EXPECT_EQ(v.width, 640) << "the last one given counts";
        EXPECT_EQ(v.height, 360);
        ASSERT_TRUE(v.safe);
        EXPECT_EQ(v.safe->bottom, 34.5f);
        EXPECT_EQ(v.decimal, ',');
        EXPECT_EQ(v.frames, 3);
        EXPECT_EQ(v.timeline, "-");
        EXPECT_TRUE(v.autopilot);
        EXPECT_FALSE(v.help);
        EXPECT_TRUE(app::readOptions(f, {"-h"}).help);
    }
    // Both values are the lowest accepted. This stands outside the loop because the desktop game
    // refuses --frames 0.
    EXPECT_EQ(app::readOptions(FrontEnd::simulator, words("--frames 0 --fps 0.001")).fps, 0.001);
    const app::OptionValues d = app::readOptions(FrontEnd::desktop, words("--render-scale 0.5 --msaa 0 --no-shadows"));
    ASSERT_TRUE(d.render);
    EXPECT_FALSE(d.render->autoScale);
    EXPECT_EQ(d.render->scale, 0.5f);
    EXPECT_EQ(d.msaa, 0);
    EXPECT_TRUE(d.noShadows);

    // The three switches cover an empty value, 0 and 1.
    const app::OptionValues p =
        app::readOptions(FrontEnd::page, words("--autopilot '' --mute 0 --dev 1 --seed 3 --render-scale auto --dpr 0.5 "
                                               "--safe-area 47,0,34,0"));
    EXPECT_TRUE(p.autopilot);
    EXPECT_FALSE(p.mute) << "a switch given 0 is off";
    EXPECT_TRUE(p.dev);
    EXPECT_EQ(p.seed, 3u);
    ASSERT_TRUE(p.render);
    EXPECT_TRUE(p.render->autoScale);
    EXPECT_EQ(p.maxPixelRatio, 0.5);
    ASSERT_TRUE(p.safe);
    EXPECT_EQ(p.safe->top, 47.0f);
}

// The options a front end's help, or its page of the docs, lists: `pattern`'s first group in
// each line that matches.
std::set<std::string> listed(const std::string& text, const std::regex& pattern) {
    // A set drops order and repeats, so the comparisons with the table check which names are
    // listed, not where or how often.
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) out.insert(m[1]);
    }
    return out;
}

// An entry's `fronts` is a bit mask, one bit for each front end, so one entry can belong to
// several.
std::set<std::string> tableOptions(FrontEnd f) {
    std::set<std::string> out;
    for (const app::CommandOption& s : app::optionTable())
        if (s.fronts & app::frontBit(f)) out.insert(s.name);
    return out;
}

// Everything between a heading and the next one.
std::string section(const std::string& doc, const std::string& heading) {
    // The newlines on both sides make the heading match as a whole line; a heading on the very
    // first line of the document would not be found. The result is then "", which lists no options
    // and so fails against a table that has some.
    const size_t at = doc.find("\n" + heading + "\n");
    if (at == std::string::npos) return "";
    // `at` is the newline before the heading, so the search starts at the newline that ends it:
    // for "## URL parameters", 17 characters, that is at + 18. A section with nothing in it
    // therefore still ends at the next heading. A "### " line doesn't end the section, as its
    // third character is not a space.
    const size_t end = doc.find("\n## ", at + heading.size() + 1);
    return doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(OptionTable, each_front_ends_help_and_docs_list_what_the_table_gives_it) {
    // An option's line starts with exactly two spaces and its name; lines indented further are not
    // taken for options.
    const std::regex helpLine("^  --([a-z-]+)");
    const SimResult sim = runCommand(std::string(ZY_SIM_BINARY) + " --help");
    EXPECT_EQ(sim.code, 0);
    EXPECT_EQ(listed(sim.out, helpLine), tableOptions(FrontEnd::simulator)) << sim.out;
    // rfind with position 0 can match only at the start, so this asks whether the help begins with
    // that usage text.
    EXPECT_EQ(sim.out.rfind("usage: zirhli-sim [--scene FILE] [--prefs FILE] [--timeline FILE|-]", 0), 0u) << sim.out;
    const std::string desktop = desktopBinary();
    if (!desktop.empty()) {
        const SimResult d = runCommand("env -u DISPLAY " + desktop + " --help");
        EXPECT_EQ(d.code, 0);
        EXPECT_EQ(listed(d.out, helpLine), tableOptions(FrontEnd::desktop)) << d.out;
    }
    // Every line of the help fits in 100 columns (a Turkish letter counts once).
    for (const std::string& text : {sim.out, app::optionHelp(FrontEnd::desktop, "zirhli")}) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            size_t cols = 0;
            // In UTF-8 every byte of a character after its first has the form 10xxxxxx, which the
            // mask turns into 0x80. Those bytes add nothing: "ı" is the two bytes C4 B1 and counts
            // as one column.
            for (unsigned char c : line) cols += (c & 0xC0) != 0x80;
            EXPECT_LE(cols, 100u) << line;
        }
    }

    const std::string docs = std::string(ZY_TEST_DATA) + "/../../docs/";
    // The docs list options as table rows whose first cell opens with the name in backquotes,
    // "--name" for the simulator and "?name" for the page. A row laid out differently is not seen,
    // and its option then shows up as missing.
    EXPECT_EQ(listed(section(readFile(docs + "timeline.md"), "## The simulator"), std::regex("^\\| `--([a-z-]+)")),
              tableOptions(FrontEnd::simulator));
    EXPECT_EQ(listed(section(readFile(docs + "web.md"), "## URL parameters"), std::regex("^\\| `\\?([a-z-]+)")),
              tableOptions(FrontEnd::page));
}

}  // namespace
}  // namespace zy::test
