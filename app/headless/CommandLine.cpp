/*
 * Turns program arguments into a filled CommandLine, or into nullopt plus one error message. The
 * first argument picks the grammar: "prefs" and "scenes" have their own small ones, and anything
 * else is read as options of a normal run. One ArgReader walks the arguments for whichever grammar
 * is chosen, so its position and pending inline value are shared by the functions that read from
 * it. An option is read in two steps, take() for the name and then value() for its value, and that
 * order matters because take() is what sets the inline value aside. Parsing stops at the first
 * error.
 */
#include "app/headless/CommandLine.h"

#include <functional>
#include <map>

#include "app/headless/TextNumbers.h"
#include "engine/DeviceClock.h"

namespace app {

namespace {

// Walks the arguments, splitting "--name=value" and handing out values on demand.
class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool done() const { return i_ >= args_.size(); }
    const std::string& peek() const { return args_[i_]; }

    // The next argument as it is.
    std::string takeRaw() {
        // Drops any value left from an earlier take(), so it cannot be handed to a later option.
        inlineValue_.reset();
        return args_[i_++];
    }
    // The next argument; for an option of the form "--name=value" returns "--name" and keeps the value.
    std::string take() {
        std::string a = args_[i_++];
        inlineValue_.reset();
        // rfind with position 0 can only match at the start, so this is a prefix test. Words
        // without "--" are never split: "a=b" stays whole.
        if (a.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so "--cohort=a=b" gives "--cohort" and "a=b".
            // "--cohort=" gives an empty value, which still counts as present.
            if (auto eq = a.find('='); eq != std::string::npos) {
                inlineValue_ = a.substr(eq + 1);
                a.resize(eq);
            }
        }
        return a;
    }
    // The value of option `name`; nullopt (with `error`) when it is missing.
    std::optional<std::string> value(const std::string& name, std::string* error) {
        // The inline value wins over the next argument and is handed out once; after the reset a
        // second call would read on from the arguments.
        if (inlineValue_) {
            std::string v = std::move(*inlineValue_);
            inlineValue_.reset();
            return v;
        }
        if (done()) {
            *error = name + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like, so "--cohort --offline" sets the
        // cohort to "--offline" and does not switch offline on.
        return args_[i_++];
    }
    // An option without a value given one ("--offline=yes").
    bool hasInlineValue() const { return inlineValue_.has_value(); }

private:
    // Held by reference: the vector must outlive the reader and must not change while it is being
    // read.
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
    std::optional<std::string> inlineValue_;
};

using ValueSetter = std::function<bool(CommandLine&, const std::string& value, std::string* error)>;

// Shared by the path options. `name` is used only for the message, and the field keeps its
// previous content when the path is empty; whether the path exists is not checked here.
bool setPath(std::optional<std::string>& field, const std::string& name, const std::string& v, std::string* error) {
    if (v.empty()) {
        *error = name + " needs a non-empty path";
        return false;
    }
    field = v;
    return true;
}

// Options that take a value, by name.
const std::map<std::string, ValueSetter>& valueOptions() {
    // Built once, on the first call. The setters capture nothing and write to the CommandLine they
    // are given, so the table can serve any number of parses. A setter that returns false must
    // have filled in the error.
    static const std::map<std::string, ValueSetter> options = {
        {"--data-dir", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.dataDir, "--data-dir", v, e); }},
        {"--cohort", [](CommandLine& c, const std::string& v, std::string*) { c.cohort = v; return true; }},
        {"--seed",
         [](CommandLine& c, const std::string& v, std::string* e) {
             auto n = parseUnsigned(v);
             if (!n) {
                 *e = "--seed \"" + v + "\" is not a whole number from 0 to 18446744073709551615";
                 return false;
             }
             c.seed = *n;
             return true;
         }},
        {"--ads",
         [](CommandLine& c, const std::string& v, std::string* e) {
             if (v == "none") c.ads = eng::AdsMode::None;
             else if (v == "fill") c.ads = eng::AdsMode::Fill;
             else if (v == "cancel") c.ads = eng::AdsMode::Cancel;
             else {
                 *e = "--ads \"" + v + "\" must be none, fill or cancel";
                 return false;
             }
             return true;
         }},
        {"--now",
         [](CommandLine& c, const std::string& v, std::string* e) {
             auto seconds = eng::DeviceClock::parseIso8601(v);
             if (!seconds) {
                 *e = "--now \"" + v + "\" is not an ISO-8601 local time (for example 2026-12-23T10:00:00)";
                 return false;
             }
             c.now = *seconds;
             return true;
         }},
        {"--events", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.eventsFile, "--events", v, e); }},
        {"--seconds",
         [](CommandLine& c, const std::string& v, std::string* e) {
             auto s = parseDouble(v);
             // Zero is accepted; only unreadable text and negative numbers are turned down.
             if (!s || *s < 0) {
                 *e = "--seconds \"" + v + "\" is not a number of seconds (0 or more)";
                 return false;
             }
             c.seconds = *s;
             return true;
         }},
        {"--input", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.inputFile, "--input", v, e); }},
        {"--dump-state", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.dumpStateFile, "--dump-state", v, e); }},
        {"--screenshot", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.screenshotFile, "--screenshot", v, e); }},
        {"--content", [](CommandLine& c, const std::string& v, std::string* e) { return setPath(c.contentDir, "--content", v, e); }},
        {"--window-size",
         [](CommandLine& c, const std::string& v, std::string* e) {
             // WIDTHxHEIGHT in screen points, each from 64 to 16384 (a phone held upright: 540x960).
             const auto x = v.find('x');
             // For "540x960" x is 3, giving "540" and "960". Without an 'x' both halves become
             // nullopt; the check is needed because npos + 1 wraps to 0 and the height would then
             // be read from the whole text.
             const auto w = x == std::string::npos ? std::nullopt : parseUnsigned(v.substr(0, x));
             const auto h = x == std::string::npos ? std::nullopt : parseUnsigned(v.substr(x + 1));
             // The null tests come first so that the comparisons never dereference an empty
             // optional. The upper bound also makes the casts to int below lossless.
             if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) {
                 *e = "--window-size \"" + v + "\" is not WIDTHxHEIGHT in points, each 64 to 16384 (for example 720x1280)";
                 return false;
             }
             c.windowWidth = static_cast<int>(*w);
             c.windowHeight = static_cast<int>(*h);
             return true;
         }},
    };
    return options;
}

// Switches, by name.
const std::map<std::string, bool CommandLine::*>& flagOptions() {
    // Maps each name to a pointer to the bool member it turns on, so a further switch needs just a
    // bool field and an entry here.
    static const std::map<std::string, bool CommandLine::*> flags = {
        {"--headless", &CommandLine::headless}, {"--offline", &CommandLine::offline},
        {"--autopilot", &CommandLine::autopilot}, {"--stats", &CommandLine::stats},
        {"--progress", &CommandLine::progress},
    };
    return flags;
}

// Collects the plain words first and checks them afterwards, because --data-dir may stand before,
// between or after them.
bool parsePrefs(CommandLine& c, ArgReader& in, std::string* error) {
    std::vector<std::string> words;
    while (!in.done()) {
        // A string value may itself look like an option: `prefs set K string --x`.
        const bool valueSlot = words.size() == 3 && words[0] == "set";
        // With "set", KEY and TYPE collected, the next argument is VALUE and is taken raw, so
        // "--x=1" is stored whole instead of being split or rejected. This also means that
        // "--data-dir" in this one position is the value, not the option.
        if (valueSlot) {
            words.push_back(in.takeRaw());
            continue;
        }
        std::string a = in.take();
        if (a == "--data-dir") {
            auto v = in.value(a, error);
            // When v is empty, value() has already written the error, so returning is enough.
            if (!v || !setPath(c.dataDir, a, *v, error)) return false;
        } else if (a.rfind("--", 0) == 0) {
            *error = "prefs: unknown option " + a + " (only --data-dir DIR is allowed)";
            return false;
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) {
        *error = "prefs needs an action: list, get KEY, set KEY TYPE VALUE or delete KEY";
        return false;
    }
    c.prefsAction = words[0];
    // The number of words each action needs, counting the action itself: "set KEY TYPE VALUE" is
    // 4. Zero marks an unknown action.
    const std::size_t expected = c.prefsAction == "list"   ? 1
                                 : c.prefsAction == "get"    ? 2
                                 : c.prefsAction == "delete" ? 2
                                 : c.prefsAction == "set"    ? 4
                                                             : 0;
    if (expected == 0) {
        *error = "prefs: unknown action \"" + c.prefsAction + "\" (list, get, set or delete)";
        return false;
    }
    // Extra words are refused as well as missing ones. The lookup with at() cannot throw, since
    // unknown actions have already returned; a new action needs an entry in both places.
    if (words.size() != expected) {
        static const std::map<std::string, std::string> forms = {
            {"list", "prefs list"}, {"get", "prefs get KEY"}, {"delete", "prefs delete KEY"},
            {"set", "prefs set KEY int|float|string VALUE"}};
        *error = "prefs " + c.prefsAction + ": expected `" + forms.at(c.prefsAction) + "`";
        return false;
    }
    // The indexes here and below are in range because the word count equals `expected` by now.
    // "list" has no key and skips this.
    if (expected >= 2) c.prefsKey = words[1];
    if (c.prefsKey.empty() && expected >= 2) {
        *error = "prefs " + c.prefsAction + ": the key must not be empty";
        return false;
    }
    // Only the type's name is checked; the value is kept as text and not compared with the type
    // here.
    if (expected == 4) {
        c.prefsType = words[2];
        c.prefsValue = words[3];
        if (c.prefsType != "int" && c.prefsType != "float" && c.prefsType != "string") {
            *error = "prefs set: unknown type \"" + c.prefsType + "\" (int, float or string)";
            return false;
        }
    }
    return true;
}

// Applies options from left to right, so a repeated one overwrites the earlier: "--seed 1 --seed
// 2" leaves 2.
bool parseRun(CommandLine& c, ArgReader& in, std::string* error) {
    while (!in.done()) {
        std::string a = in.take();
        // Help ends parsing at once and the arguments after it are not looked at, but an error in
        // front of it is still reported.
        if (a == "--help" || a == "-h") {
            c.command = CommandLine::Command::Help;
            return true;
        }
        if (auto f = flagOptions().find(a); f != flagOptions().end()) {
            // Without this test "--offline=no" would turn the switch on and silently lose the
            // "no".
            if (in.hasInlineValue()) {
                *error = a + " takes no value";
                return false;
            }
            c.*(f->second) = true;
            continue;
        }
        auto o = valueOptions().find(a);
        // The message depends on the first character: "-x" is called an unknown option, "foo" an
        // unexpected argument.
        if (o == valueOptions().end()) {
            *error = a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument \"" + a + "\"";
            return false;
        }
        auto v = in.value(a, error);
        if (!v || !o->second(c, *v, error)) return false;
    }
    return true;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string* error) {
    std::string scratch;
    // Callers may pass null; pointing at a local string lets the helpers write through `error`
    // without testing it.
    if (!error) error = &scratch;
    error->clear();
    CommandLine c;
    ArgReader in(args);
    bool ok = true;
    // Only the first argument can name a command. In "--offline prefs" the word reaches parseRun,
    // which rejects it as unexpected.
    if (!in.done() && in.peek() == "prefs") {
        in.take();
        c.command = Command::Prefs;
        ok = parsePrefs(c, in, error);
    } else if (!in.done() && in.peek() == "scenes") {
        in.take();
        c.command = Command::Scenes;
        // The build list comes from the content folder, which tools may point elsewhere.
        while (ok && !in.done()) {
            std::string a = in.take();
            if (a == "--content") {
                auto v = in.value(a, error);
                ok = v && setPath(c.contentDir, a, *v, error);
            } else {
                *error = "scenes takes no arguments (got \"" + a + "\")";
                ok = false;
            }
        }
    } else {
        ok = parseRun(c, in, error);
    }
    // A failed parse discards the partly filled result, so callers never see half of the settings.
    if (!ok) return std::nullopt;
    return c;
}

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string* error) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name in argv[0].
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, error);
}

// Returns a string literal that lives as long as the program, so the caller must not free it. The
// defaults quoted in it are plain text and do not follow the code when a default changes.
const char* CommandLine::usage() {
    return "usage:\n"
           "  floatpark [options]                 play in a window\n"
           "  floatpark --headless [options]      run without a window, frames of 1/60 s\n"
           "    --data-dir DIR      persistent data folder (preference store, save file, event log)\n"
           "    --cohort TEXT       the cohort the publishing services report (default empty)\n"
           "    --seed N            random seed (headless default 1)\n"
           "    --ads none|fill|cancel\n"
           "    --now ISO-8601      the device clock at start (default: the real clock)\n"
           "    --offline           the network is unreachable from the start (until `network on`)\n"
           "    --events FILE       append events as JSON lines (default: events.jsonl in the data folder)\n"
           "    --seconds S         stop after S seconds, then quit as the application does\n"
           "    --autopilot         the QA bot plays through the joystick and buttons\n"
           "    --input FILE        an input timeline: one `SECONDS COMMAND ARGS` a line\n"
           "    --dump-state FILE   write a JSON snapshot of the running game when the run ends\n"
           "    --screenshot FILE   window: write a PNG of the last frame when the run ends\n"
           "    --stats             window: print draw calls, triangles and frame time at the end\n"
           "    --window-size WxH   window: its size in points (default 540x960, a phone held upright)\n"
           "    --progress          headless: print a progress line every 10 seconds\n"
           "  floatpark prefs list|get KEY|set KEY int|float|string VALUE|delete KEY [--data-dir DIR]\n"
           "  floatpark scenes                    print the build list: index, name, bonus or not\n";
}

}  // namespace app
