/*
 * Turns a text script of timed commands into input and device events for a running engine. parse()
 * checks every line up front and keeps the commands in file order, with times that never decrease.
 * During play one cursor, next_, moves through them from two places: runInputPhase() inside a
 * frame and runBetweenFrames() after it, so a command runs once, in whichever comes first and may
 * take it. Walks last longer than one command, so walk_ is steered again in every input phase.
 * Once quit_ is set, no further command runs.
 */
#include "app/headless/InputTimeline.h"

#include <cstdio>
#include <map>

#include "app/headless/TextNumbers.h"
#include "engine/DataFolder.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/UIButton.h"
#include "frame/BackButton.h"

namespace app {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The carriage return is dropped only at the end, which lets files with CRLF line ends parse like
// the others. The result is a view into the same text, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word of `s`.
std::string_view nextWord(std::string_view& s) {
    // Given "12 walkto Gate", this returns "12" and leaves "walkto Gate" in `s`. With nothing
    // left, both the word and `s` are empty, which parse() uses to notice a missing command.
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s = trim(s.substr(end));
    return word;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = trim(s)).empty()) out.push_back(nextWord(s));
    return out;
}

const std::map<std::string_view, InputTimeline::Kind>& commandNames() {
    using K = InputTimeline::Kind;
    // Built on the first call and kept; the keys view string literals, so they stay valid.
    // Matching is exact, so "Move" is unknown. A new command also needs its case in
    // readArguments() and run(), and its name in the error text of parse().
    static const std::map<std::string_view, K> names = {
        {"move", K::Move},     {"walkto", K::WalkTo}, {"press", K::Press},     {"pause", K::Pause},
        {"resume", K::Resume}, {"clock", K::Clock},   {"network", K::Network}, {"quit", K::Quit},
        {"back", K::Back},
    };
    return names;
}

// Reads the arguments of `c` from `rest`; an empty string when they fit, else what is wrong.
std::string readArguments(InputTimeline::Command& c, std::string_view command, std::string_view rest) {
    using K = InputTimeline::Kind;
    const std::string cmd(command);
    switch (c.kind) {
        case K::Move: {
            auto w = words(rest);
            std::optional<float> x, z;
            if (w.size() == 2) {
                x = parseFloat(w[0]);
                z = parseFloat(w[1]);
            }
            // A wrong count of words leaves both numbers unset, so this one test covers "move 1",
            // "move 1 2 3" and "move 1 x".
            if (!x || !z) return "move needs two numbers X Z (the ground direction), got \"" + std::string(rest) + "\"";
            c.direction = {*x, *z};
            return {};
        }
        case K::WalkTo:
        case K::Press:
            if (rest.empty()) return cmd + " needs the NAME of an object";
            // The whole rest of the line is the name, so it may hold blanks: "3 press Play Button"
            // looks for "Play Button".
            c.name = std::string(rest);
            return {};
        case K::Clock: {
            auto w = words(rest);
            std::optional<double> h;
            if (w.size() == 1) h = parseDouble(w[0]);
            if (!h) return "clock needs one number of HOURS, got \"" + std::string(rest) + "\"";
            c.hours = *h;
            return {};
        }
        case K::Network:
            if (rest == "on") c.on = true;
            else if (rest == "off") c.on = false;
            else return "network needs on or off, got \"" + std::string(rest) + "\"";
            return {};
        case K::Back:
        case K::Pause:
        case K::Resume:
        case K::Quit:
            if (!rest.empty()) return cmd + " takes no arguments, got \"" + std::string(rest) + "\"";
            return {};
    }
    return {};
}

}  // namespace

std::optional<InputTimeline> InputTimeline::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    auto text = eng::readFile(file, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    return parse(*text, file.string(), error);
}

// All or nothing: the first bad line ends the parse and no commands are returned. A text with only
// blank lines and remarks gives a valid, empty timeline.
std::optional<InputTimeline> InputTimeline::parse(std::string_view text, const std::string& fileName,
                                                  std::string* error) {
    InputTimeline t;
    t.fileName_ = fileName;
    int lineNumber = 0;
    double lastTime = 0;
    auto fail = [&](const std::string& message) {
        if (error) *error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
        return std::nullopt;
    };
    while (!text.empty()) {
        // Blank and remark lines are counted too, so the number in a message matches the one in an
        // editor.
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        // A last line without a newline is still read; the text then becomes empty and ends the
        // loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Only a whole line can be a remark. In "5 quit # end" the tail counts as arguments and is
        // refused.
        if (line.empty() || line.front() == '#') continue;

        Command c;
        c.line = lineNumber;
        const std::string_view seconds = nextWord(line);
        auto at = parseDouble(seconds);
        if (!at || *at < 0)
            return fail("expected SECONDS COMMAND ARGS; \"" + std::string(seconds) + "\" is not a time in seconds (0 or more)");
        // Equal times are allowed and run in file order. Both run loops stop at the first line not
        // yet due, so an earlier time further down would be held up.
        if (*at < lastTime)
            return fail("time " + std::string(seconds) + " is earlier than the line before (times must not go backwards)");
        c.at = lastTime = *at;
        const std::string_view command = nextWord(line);
        auto kind = commandNames().find(command);
        if (kind == commandNames().end()) {
            return fail(command.empty() ? std::string("a command is missing after the time")
                                        : "unknown command \"" + std::string(command) +
                                              "\" (move, walkto, press, back, pause, resume, clock, network, quit)");
        }
        c.kind = kind->second;
        // readArguments() chooses by c.kind, so the kind must be set before this call.
        if (std::string why = readArguments(c, command, line); !why.empty()) return fail(why);
        t.commands_.push_back(std::move(c));
    }
    return t;
}

void InputTimeline::runInputPhase(eng::Engine& engine, double now) {
    // A due pause stops the loop without moving next_, so the lines behind it wait as well. With
    // "5 pause" and "5 move 1 0", both run after the frame, pause first. kSlack lets a line run
    // although the summed clock falls a hair short of its time.
    while (!quit_ && next_ < commands_.size() && commands_[next_].at <= now + kSlack &&
           commands_[next_].kind != Kind::Pause)
        run(engine, commands_[next_++]);
    // Steering comes after the due lines, so a walk started in this phase already steers this
    // frame, and it goes on in frames where no line is due.
    walk_.steer(engine);
}

void InputTimeline::runBetweenFrames(eng::Engine& engine, double now) {
    while (!quit_ && next_ < commands_.size() && commands_[next_].at <= now + kSlack) run(engine, commands_[next_++]);
}

std::optional<double> InputTimeline::nextTime() const {
    // After a quit the remaining lines no longer count, so nobody waits for them.
    if (quit_ || next_ >= commands_.size()) return std::nullopt;
    return commands_[next_].at;
}

void InputTimeline::run(eng::Engine& engine, const Command& c) {
    switch (c.kind) {
        case Kind::Move:
            // The walk is dropped first; otherwise steer(), which follows in the same input phase,
            // could go on with it instead of this direction.
            walk_.cancel();
            engine.input().setJoystick(c.direction);
            break;
        case Kind::WalkTo:
            if (!walk_.start(engine, c.name)) {
                // A walk that cannot start also lets go of the stick, so a direction from an
                // earlier move does not carry on.
                engine.input().release();
                warn(c, "walkto " + c.name + ": no active object of that name");
            }
            break;
        case Kind::Press: {
            eng::Object* o = engine.world().findByName(c.name);
            // A missing object and an object without a button both end as null here and share one
            // warning.
            eng::UIButton* button = o ? o->get<eng::UIButton>() : nullptr;
            if (!button) warn(c, "press " + c.name + ": no active UI button of that name");
            else if (!button->click()) warn(c, "press " + c.name + ": the button is not interactable");
            break;
        }
        case Kind::Back:
            // When nothing in the world takes the back press, it ends the run just as a quit line
            // does.
            if (!fp::BackButton::press(engine.world())) {
                quit_ = true;
                engine.requestQuit();
            }
            break;
        case Kind::Pause: engine.goToBackground(); break;
        case Kind::Resume: engine.comeBack(); break;
        case Kind::Clock: engine.clock().shiftHours(c.hours); break;
        case Kind::Network: engine.setNetworkReachable(c.on); break;
        case Kind::Quit:
            // The window front end stops after this frame too; the headless runner reads quitRequested().
            quit_ = true;
            engine.requestQuit();
            break;
    }
}

// A command that finds no target is only reported, with the file and line as in parse errors; the
// run and its exit status go on unchanged.
void InputTimeline::warn(const Command& c, const std::string& message) const {
    std::fprintf(stderr, "%s:%d: %s\n", fileName_.c_str(), c.line, message.c_str());
}

}  // namespace app
