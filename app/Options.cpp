/*
 * Turns the command line into an Options value or the message of the first fault met, and holds
 * the usage text. ParseOptions walks the arguments once; the small parsers above it read numbers,
 * level ranges and sizes, and return false on text they refuse. Rules that join several options
 * wait until the walk is over, so they hold in whatever order the options are given. The --until
 * text is stored whole, and UntilIds splits it when asked.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/TextFormat.h"

namespace app {

namespace {

// The usage text and the --size error spell this limit out as 8192, so all three must change
// together.
constexpr int MaxSide = 8192;

// from_chars takes no leading space or plus sign and, for an unsigned type, no minus sign.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12a" stops at the a and fails, although out then already
    // holds 12. Empty text fails, and a number too large for T fails and leaves out as it was.
    return ec == std::errc() && ptr == end;
}

// A plain function wins over the template for a float, so --dt is read here. Refused text leaves
// out unchanged.
bool ParseNumber(const std::string& text, float& out) {
    const std::optional<float> value = engine::ParseFloat(text);
    if (value) out = *value;
    return value.has_value();
}

// "A-B" or "A": levels from 1, the first not after the last.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    // Without a dash, substr(0, npos) is the whole text. With a leading dash the first part is
    // empty and fails, so "-3" is refused.
    if (!ParseNumber(text.substr(0, dash), a)) return false;
    if (dash == std::string::npos) {
        b = a;
    } else if (!ParseNumber(text.substr(dash + 1), b)) {
        return false;
    }
    // "2-5" passes, while "5-2" and "0-3" fail; "1--2" reads its second part as -2 and fails here
    // too.
    if (a < 1 || b < a) return false;
    first = a;
    last = b;
    return true;
}

// "WxH" with both sides whole numbers from 1 to MaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // The split is at the first x: "1080x1920" gives 1080 and 1920, but "10x20x30" leaves "20x30"
    // as the second part, which is not a whole number.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values
    // alone.
    width = w;
    height = h;
    return true;
}

}  // namespace

// Keeps empty pieces, so that ParseOptions can refuse them: "a,,b" gives "a", "" and "b", and "a,"
// gives "a" and "".
std::vector<std::string> Options::UntilIds() const {
    std::vector<std::string> ids;
    size_t start = 0;
    while (!until.empty() && start <= until.size()) {
        // With no comma left, find returns npos; the cap at the text's size makes the last piece
        // end there and keeps comma + 1 from wrapping round to 0, which would loop forever.
        const size_t comma = std::min(until.find(',', start), until.size());
        ids.push_back(until.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

// RunProgram prints this for --help and after a bad option. The limits and defaults in it are
// typed by hand, such as 18000 for UntilFrameCap and 1/30 for Options::dt, and must follow the
// code.
std::string UsageText() {
    return "usage: pickfall [options]\n"
           "  --headless         no window; render offscreen only for screenshots\n"
           "  --data-dir DIR     the private data folder (saves, preferences, analytics)\n"
           "  --content DIR      the content root (default: the content beside the program)\n"
           "  --seed N           seed of the random source\n"
           "  --dt S             fixed frame time in seconds (headless default 1/30)\n"
           "  --frames N         quit after N frames\n"
           "  --levels N         quit after the frame in which the N-th level ended (won or lost)\n"
           "  --until ID[,ID]    quit after the frame in which event ID was sent, or scene:NAME "
           "loaded\n"
           "                     (the first of several ids given with commas)\n"
           "                     (headless: fails if not seen within --frames, default 18000)\n"
           "  --scene NAME       start in scene NAME\n"
           "  --script FILE      scripted input: a JSON array of tap, drag, touch, frames and wait "
           "steps\n"
           "  --autoplay         a built-in player buys, merges, plays and goes on to the next\n"
           "                     level, through the same touches a player makes\n"
           "  --no-merge         with --autoplay: the player buys and plays but never merges\n"
           "  --balance N        plays every level N times with the built-in player (seeds 1 to\n"
           "                     N, with and without merges) and a campaign through all levels;\n"
           "                     writes balance/report.md and balance/chart.svg here\n"
           "                     (--levels A-B: only levels A to B; --frames N: each game's cap)\n"
           "  --size WxH         screen size in pixels (headless default 1080x1920), each side\n"
           "                     1 to 8192; in a window, its starting size\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --audio            headless: play the sound on the audio device, the frames\n"
           "                     keeping step with it (SDL_AUDIODRIVER=disk writes the mix)\n"
           "  --check-content    validate the content and exit\n"
           "  --help             this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::string levelsText;  // read once every option is known: its form depends on --balance
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it as
        // an option. What starts with "--" is not taken, but "-5" is, and is left to the number
        // checks. arg still names the option afterwards.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.isHeadless = true;
        } else if (arg == "--autoplay") {
            options.isAutoplay = true;
        } else if (arg == "--no-merge") {
            options.isNoMerge = true;
        } else if (arg == "--audio") {
            options.isAudio = true;
        } else if (arg == "--check-content") {
            options.isCheckContent = true;
        } else if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so a bad option later on the line is still an error.
            options.isHelp = true;
        } else if (arg == "--data-dir" || arg == "--content" || arg == "--until" ||
                   arg == "--script" || arg == "--scene" || arg == "--screenshot") {
            // When an option is repeated, the last value stands.
            if (!value(text) || text.empty()) return fail(arg + " needs a value");
            if (arg == "--screenshot") options.screenshot = text;
            if (arg == "--data-dir") options.dataDir = text;
            if (arg == "--content") options.contentDir = text;
            if (arg == "--until") options.until = text;
            if (arg == "--script") options.script = text;
            if (arg == "--scene") options.scene = text;
        } else if (arg == "--seed") {
            // The range comes from the unsigned 32-bit type of seed: 4294967296 overflows and "-1"
            // is refused.
            if (!value(text) || !ParseNumber(text, options.seed)) {
                return fail("--seed needs a whole number from 0 to 4294967295");
            }
            options.hasSeed = true;
        } else if (arg == "--dt") {
            // NaN compares false with both bounds, so the finite check is what turns it away.
            if (!value(text) || !ParseNumber(text, options.dt) || !std::isfinite(options.dt) ||
                options.dt <= 0 || options.dt > 1) {
                return fail("--dt needs a frame time in seconds, above 0 and at most 1");
            }
        } else if (arg == "--size") {
            if (!value(text) || !ParseSize(text, options.width, options.height)) {
                return fail("--size needs WxH, each side a whole number from 1 to 8192");
            }
        } else if (arg == "--levels") {
            if (!value(text)) return fail("--levels needs a whole number of levels, 1 or more");
            levelsText = text;
        } else if (arg == "--balance") {
#ifdef __EMSCRIPTEN__
            // The browser build leaves Balance out of RunProgram, so the option is refused before
            // it can set balanceRuns.
            return fail("--balance runs only in the desktop program");
#endif
            // With values below 1 refused, a balanceRuns of 0 later means that the option was not
            // given.
            if (!value(text) || !ParseNumber(text, options.balanceRuns) ||
                options.balanceRuns < 1) {
                return fail("--balance needs a whole number of games per level, 1 or more");
            }
        } else if (arg == "--frames") {
            // 0 is a valid limit; negative values are refused, which keeps -1 free to mean no
            // limit.
            if (!value(text) || !ParseNumber(text, options.frames) || options.frames < 0) {
                return fail("--frames needs a whole number of frames, 0 or more");
            }
        } else {
            return fail("unknown option " + arg);
        }
    }
    // "--levels 3" with --balance sets firstLevel and lastLevel to 3; without it, the check below
    // sets levels to 3 and refuses a range such as "2-5".
    if (!levelsText.empty() && options.balanceRuns > 0 &&
        !ParseLevelRange(levelsText, options.firstLevel, options.lastLevel)) {
        return fail("--levels " + levelsText +
                    ": with --balance it needs a range A-B of levels, 1 <= A <= B");
    }
    if (!levelsText.empty() && options.balanceRuns == 0 &&
        (!ParseNumber(levelsText, options.levels) || options.levels < 1)) {
        return fail("--levels needs a whole number of levels, 1 or more");
    }
    if (options.isNoMerge && !options.isAutoplay) return fail("--no-merge needs --autoplay");
    for (const std::string& id : options.UntilIds()) {
        if (id.empty()) return fail("--until needs event ids separated by single commas");
    }
    // Both would press the same screen.
    if (options.isAutoplay && !options.script.empty()) {
        return fail("--autoplay and --script cannot be used together");
    }
    // An empty error goes with filled options; fail gives the reverse.
    return {options, {}};
}

}  // namespace app
