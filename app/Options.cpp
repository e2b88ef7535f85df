/*
 * Turns the command line into an Options value in one pass from left to right, and supplies the
 * help text. Values are tested as they are read, and a refused one may still be stored, so the
 * result is usable only while its error text is empty. Scanning goes on after a mistake, but the
 * first complaint is the one kept. Rules that join two options are tested after the pass, so their
 * order on the command line does not matter. When an option is repeated, the later value replaces
 * the earlier one.
 */
#include "Options.h"

#include "flow/PlayerProfile.h"

#include <charconv>
#include <cmath>

namespace ec {

namespace {
constexpr float kMinFixedDt = 1e-4f;
// 3153600000 seconds, more than a 32-bit int holds; the leading 100.0 makes the whole product a
// double. The error text of --clock-offset repeats this figure, so change both together.
constexpr double kMaxClockOffset = 100.0 * 365 * 24 * 3600;

bool HasControlCharacters(const std::string& text) {
    // Read as unsigned: with a signed char, the bytes of UTF-8 text would be negative and count as
    // below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

// Accepts the text only when the number fills it. from_chars skips no leading spaces, takes no
// plus sign and ignores the locale, and it fails on empty text and on overflow. For "12x" it
// stores 12 and stops at the x, so this returns false although out has changed. Floating-point
// types also accept "inf" and "nan", hence the isfinite tests in the callers.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Empty parts are dropped: "A,,B," gives A and B. After the last comma start equals the text's
// size, which find and substr both allow; the empty rest is skipped and the loop ends.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty())
            out.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}
} // namespace

// The ranges and defaults quoted here are plain text, so they must be kept in step with the checks
// in ParseOptions and the defaults in Options.
std::string Usage() {
    return R"(usage: edgecart [options]
  --headless         run without a window
  --frames N         quit after N frames
  --seconds S        quit after S seconds of game time
  --fixed-dt DT      every frame advances the game clock by DT seconds (0.0001 to 1)
  --seed N           seed of the random numbers (runs with the same seed and --fixed-dt repeat exactly)
  --debug NAMES      turn on the trace switches of these classes (comma separated)
  --summary          print the final state as JSON on standard output
  --assets DIR       folder of the game's data (default: ./assets)
  --scene FILE       open this scene file of the assets folder instead of the game scene
  --edit FILE        open this scene (or template) file in edit mode: drawn, none of the game running; F5
                     plays a copy of it and stops again
  --select PATH      with --edit: select the object at this path (e.g. "RaceManagers/LevelManager")
  --store PATH       the file of stored values (default: the user's data folder, or $EDGECART_STORE)
  --time-server URL  the server whose "date" header gives network time (or $EDGECART_TIME_SERVER)
  --clock-offset S   run with the device clock S seconds ahead (negative: behind), within 100 years
  --input FILE       play scripted pointer events from a JSON file: [{"t": s, "type": "down", "x": .., "y": ..}]
  --screenshot FILE  write the last drawn frame as a PNG file at exit (the editor's panels with it)
  --no-vsync         do not wait for the display's refresh
  --window WxH       the window's size in points, e.g. 720x1280 (default 540x960)
  --autoplay         a built-in player taps, brakes and takes the offered reward or restart
  --skill NAME       the built-in player plays as a model of a person: novice, median or expert, with
                     changes if wanted, e.g. median,tap=8,timing=0.05 (keys tap, reaction, timing,
                     margin, letgo); implies --autoplay
  --level N          start at level N (1 is the first), stored as the current level before the game starts
  --matches N        quit once N matches have ended; the summary then lists every round
  --mute             play without sound this run (M toggles the sound and keeps the choice)
  --ads KIND         the advertising service: demo (default, a stand-in panel) or none
  --help             print this text
)";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Keeps the first message only. A missing value makes value() complain and return empty text,
    // which the option's own check then refuses too; the more exact first message must survive
    // that.
    auto fail = [&](std::string message) {
        if (o.error.empty())
            o.error = std::move(message);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index past the value, so it must be called once per option. The
        // next argument is taken whatever it looks like: in "--frames --headless" the second word
        // is the value, and is refused as a number.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                fail("option " + a + " needs a value");
                return {};
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--frames") {
            std::string v = value();
            int n = 0;
            // Zero is allowed and differs from leaving the option out: the optional then holds 0,
            // and the frame loop stops before its first frame.
            if (!ParseNumber(v, n) || n < 0)
                fail("--frames needs a whole number of frames, got '" + v + "'");
            o.frames = n;
        } else if (a == "--seconds") {
            std::string v = value();
            double s = 0;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                fail("--seconds needs a number of seconds, got '" + v + "'");
            o.seconds = s;
        } else if (a == "--fixed-dt") {
            std::string v = value();
            float dt = 0;
            // Below a tenth of a millisecond the game clock would hardly move: a run bounded by
            // --seconds would not end.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt < kMinFixedDt || dt > 1)
                fail("--fixed-dt needs a frame time in seconds between 0.0001 and 1, got '" + v + "'");
            o.fixedDt = dt;
        } else if (a == "--seed") {
            std::string v = value();
            // The seed is unsigned, so from_chars refuses a minus sign. seedGiven is what tells a
            // chosen seed of 0 from no seed.
            if (!ParseNumber(v, o.seed))
                fail("--seed needs a whole number, got '" + v + "'");
            o.seedGiven = true;
        } else if (a == "--debug") {
            std::string v = value();
            // An empty value is no error here, it just names no class. A second --debug replaces
            // the list instead of adding to it.
            o.debug = SplitNames(v);
        } else if (a == "--assets") {
            o.assets = value();
            if (o.assets.empty())
                fail("--assets needs a folder");
        } else if (a == "--scene") {
            o.scene = value();
            if (o.scene.empty())
                fail("--scene needs a file path");
        } else if (a == "--edit") {
            o.edit = value();
            if (o.edit.empty())
                fail("--edit needs a file path");
        } else if (a == "--select") {
            o.select = value();
            if (o.select.empty())
                fail("--select needs an object path");
        } else if (a == "--store") {
            o.store = value();
            if (o.store.empty())
                fail("--store needs a file path");
        } else if (a == "--time-server") {
            o.timeServer = value();
            bool web = o.timeServer.starts_with("http://") || o.timeServer.starts_with("https://");
            if (!web || HasControlCharacters(o.timeServer))
                fail("--time-server needs an http:// or https:// URL, got '" + o.timeServer + "'");
        } else if (a == "--clock-offset") {
            std::string v = value();
            double s = 0;
            // The limit holds in both directions, since a negative offset sets the clock back.
            if (!ParseNumber(v, s) || !std::isfinite(s) || std::fabs(s) > kMaxClockOffset)
                fail("--clock-offset needs a number of seconds within 100 years (3153600000), got '" + v +
                     "'");
            o.clockOffset = s;
        } else if (a == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty())
                fail("--screenshot needs a file path");
        } else if (a == "--input") {
            o.input = value();
            if (o.input.empty())
                fail("--input needs a file path");
        } else if (a == "--ads") {
            std::string v = value();
            if (v == "demo")
                o.demoAds = true;
            else if (v == "none")
                o.demoAds = false;
            else
                fail("--ads needs demo or none, got '" + v + "'");
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--skill") {
            o.skill = value();
            std::string why;
            // The parsed profile is thrown away; only the text is kept. RunGame parses it again
            // and dereferences the result without a test, which relies on this check having
            // passed.
            if (!PlayerProfile::Parse(o.skill, why))
                fail("--skill: " + why);
            o.autoplay = true;
        } else if (a == "--level") {
            std::string v = value();
            int n = 0;
            // Counted from 1 here, while RunGame stores one less: --level 3 is stored as 2.
            if (!ParseNumber(v, n) || n < 1)
                fail("--level needs a level number from 1, got '" + v + "'");
            o.level = n;
        } else if (a == "--matches") {
            std::string v = value();
            int n = 0;
            if (!ParseNumber(v, n) || n < 1)
                fail("--matches needs a whole number of matches from 1, got '" + v + "'");
            o.matches = n;
        } else if (a == "--no-vsync") {
            o.noVsync = true;
        } else if (a == "--window") {
            std::string v = value();
            size_t x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing x must come first: npos + 1 wraps to 0, so a bare "720" would
            // otherwise be read as both width and height. "720x1280" splits at index 3 into 720
            // and 1280; with a second x the height fails to parse.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                fail("--window needs a size WIDTHxHEIGHT of 1 to 16384 points each, got '" + v + "'");
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            fail("unknown option '" + a + "'");
        }
    }
    // These need the finished options: tested inside the loop, "--select P --edit F" would be
    // refused for its order.
    if (!o.edit.empty() && !o.scene.empty())
        fail("--edit and --scene each open a scene; give one of them");
    if (!o.select.empty() && o.edit.empty())
        fail("--select chooses an object of the scene --edit opens; give --edit too");
    return o;
}

} // namespace ec
