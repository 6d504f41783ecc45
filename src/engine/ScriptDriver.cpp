/*
 * Drives a running engine from a text script: names are looked up in the node tree, turned into
 * canvas points, and sent as injected input followed by a frame, so the app reacts as it would to
 * a person. Control passes from runScript to runScriptText, which gives execute one line at a
 * time; execute parses the arguments and calls the matching action or check. Failures travel back
 * as a Status, and the first one ends the run. The held pointer position, m_held, is the state
 * that links press, moveTo and release across script lines. Nothing here waits for the engine on
 * its own: time moves only when a method runs frames.
 */
#include "engine/ScriptDriver.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

#include <charconv>
#include <cmath>
#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

namespace bb::engine {

namespace {

// Empty pieces are dropped, so runs of separators and ones at either end do not count: "a//b/"
// split at '/' gives a and b, and an empty string gives no pieces. The views point into `s`, whose
// characters must outlive the result.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) at = s.size();
        if (at > start) out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

// A button also answers to its label, but only when it has a handler, so a script can name what
// the user reads on it.
bool matches(const Node& n, std::string_view segment) {
    if (n.name() == segment) return true;
    if (const Button* b = n.get<Button>(); b && !b->handler().empty() && b->label() == segment) return true;
    return false;
}

// True when the node matches the last segment and its ancestors match the earlier ones in order.
bool matchesPath(const Node& n, const std::vector<std::string_view>& segs) {
    // Walks upward from the parent, ticking off earlier segments from right to left. Ancestors
    // that match nothing are passed over, so "Menu/Play" finds Play under Menu/Panel/Row as well
    // as directly under Menu. Reaching the root with segments left over (i > 0) is a mismatch.
    if (segs.empty() || !matches(n, segs.back())) return false;
    std::size_t i = segs.size() - 1;
    for (const Node* a = n.parent(); a && i > 0; a = a->parent())
        if (matches(*a, segs[i - 1])) --i;
    return i == 0;
}

// Searches the engine's layers in the order it lists them, so matches on the persistent or overlay
// layer count along with the screen's if they are listed. A name without any segment, such as ""
// or "/", finds nothing.
std::vector<Node*> collect(Engine& engine, std::string_view name, bool visibleOnly) {
    auto segs = split(name, '/');
    std::vector<Node*> out;
    if (segs.empty()) return out;
    for (Node* layer : engine.layers()) {
        layer->visit([&](Node& n) {
            if (visibleOnly && !n.activeInHierarchy()) return;
            if (matchesPath(n, segs)) out.push_back(&n);
        });
    }
    return out;
}

// '\r' counts as a blank because scripts are read in binary mode, where lines ending in CR LF keep
// their CR after the split at '\n'.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The copy supplies the terminating null that strtod needs and a string_view lacks. The number
// must reach the end of the text: "12px" stops at 'p' and fails. strtod also takes "inf" and
// "nan", so a true result does not mean a finite number.
bool parseDouble(std::string_view s, double& out) {
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    return !tmp.empty() && end == tmp.c_str() + tmp.size();
}

// The path and the shared status are taken by value because the coroutine outlives the call that
// creates it: its frame keeps its own copies across the co_await, where a reference could dangle.
Routine captureAtEndOfFrame(Engine* engine, std::filesystem::path file, std::shared_ptr<Status> out) {
    co_await endOfFrame();
    *out = engine->shot(file);
}

} // namespace

std::vector<Node*> findVisibleNodes(Engine& engine, std::string_view name) { return collect(engine, name, true); }
std::vector<Node*> findNodes(Engine& engine, std::string_view name) { return collect(engine, name, false); }

ScriptDriver::ScriptDriver(Engine& engine) : m_engine(engine) {}

Vec2 ScriptDriver::windowPoint(Vec2 canvas) const { return m_engine.mapping().toWindow(canvas); }

// Insists on exactly one visible match, so a script never acts on an arbitrary one of several.
// Only when nothing is visible does it search again with hidden nodes included, to tell "is
// hidden" from "no node matches".
Result<Node*> ScriptDriver::findOne(std::string_view name) {
    auto found = findVisibleNodes(m_engine, name);
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        auto any = findNodes(m_engine, name);
        if (!any.empty()) return Error{"\"" + std::string(name) + "\" is hidden"};
        return Error{"no node matches \"" + std::string(name) + "\" on screen \"" + m_engine.screens().activeName() + "\""};
    }
    std::string msg = "\"" + std::string(name) + "\" matches " + std::to_string(found.size()) + " visible nodes:";
    // At most five paths are listed; the count before them is still the full one.
    for (std::size_t i = 0; i < found.size() && i < 5; ++i) msg += " " + found[i]->path();
    return Error{msg};
}

// Down and up go in separate frames, so the app handles the press completely before it sees the
// lift.
void ScriptDriver::tapAt(Vec2 canvas) {
    sendPointer(platform::PointerPhase::Down, canvas);
    sendPointer(platform::PointerPhase::Up, canvas);
}

// Aims at the middle of the part that can be seen, not of the whole node: a button half scrolled
// away is still hit on its visible half. An empty visible rectangle means there is no point to
// hit.
Status ScriptDriver::tap(std::string_view name) {
    auto node = findOne(name);
    if (!node) return node.error();
    CanvasRect r = m_engine.visibleRect(**node);
    if (r.empty()) return Error{"\"" + std::string(name) + "\" is scrolled out of view"};
    tapAt(r.center());
    return okStatus();
}

Result<Vec2> ScriptDriver::centreOf(std::string_view name) {
    auto node = findOne(name);
    if (!node) return node.error();
    CanvasRect r = m_engine.visibleRect(**node);
    if (r.empty()) return Error{"\"" + std::string(name) + "\" is scrolled out of view"};
    return r.center();
}

// Callers think in canvas units, while injected input carries window coordinates like the
// platform's own, hence the conversion. The input is injected before the frame runs, so that frame
// is the one that handles it.
void ScriptDriver::sendPointer(platform::PointerPhase phase, Vec2 canvas) {
    platform::InputFrame f;
    Vec2 w = windowPoint(canvas);
    f.pointer.push_back({phase, w});
    f.pointerPosition = w;
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

// The start point is taken before the press, whose frame may already move the node. The offsets
// are measured from that point, not from where the node has gone since.
Status ScriptDriver::drag(std::string_view name, float dx, float dy, int steps) {
    auto start = centreOf(name);
    if (!start) return start.error();
    if (auto s = press(name); !s) return s;
    // At least one step, so the division below is valid and the end point is reached. With dx =
    // 100 and 4 steps the pointer moves to 25, 50, 75 and 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        sendPointer(platform::PointerPhase::Move, *start + Vec2{dx, dy} * (static_cast<float>(i) / steps));
    // The moves above do not touch m_held; without this line release would lift the pointer back
    // at the start point.
    m_held = *start + Vec2{dx, dy};
    return release();
}

Status ScriptDriver::dragTo(std::string_view name, std::string_view target, int steps) {
    // The target may be shown only by the press (the trash appears while something is held), so
    // it is looked up after the press; a target that is not on the screen at all fails first.
    if (findNodes(m_engine, target).empty())
        return Error{"no node matches \"" + std::string(target) + "\" on screen \"" + m_engine.screens().activeName() + "\""};
    // The press, move and release are the same ones scripts can call singly, so the target is
    // resolved by moveTo, one frame after the pointer went down.
    if (auto s = press(name); !s) return s;
    if (auto s = moveTo(target, steps); !s) {
        // The pointer never stays down after a failed step.
        (void)release();
        // Returns the move's error, the reason for the failure, and not the outcome of the
        // clean-up release.
        return s;
    }
    return release();
}

// Leaves the pointer down across later script lines. m_held records where, in canvas units, and
// doubles as the flag that refuses a second press.
Status ScriptDriver::press(std::string_view name) {
    if (m_held) return Error{"the pointer is already held down (release it first)"};
    auto at = centreOf(name);
    if (!at) return at.error();
    sendPointer(platform::PointerPhase::Down, *at);
    m_held = *at;
    return okStatus();
}

Status ScriptDriver::moveTo(std::string_view target, int steps) {
    if (!m_held) return Error{"move-to needs a held pointer (press first)"};
    // The end point is fixed before the first step, so a target that shifts while the pointer
    // travels is not followed. On an error here the pointer is still held where it was.
    auto end = centreOf(target);
    if (!end) return end.error();
    const Vec2 start = *m_held;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        sendPointer(platform::PointerPhase::Move, start + (*end - start) * (static_cast<float>(i) / steps));
    m_held = *end;
    return okStatus();
}

Status ScriptDriver::release() {
    if (!m_held) return Error{"release needs a held pointer (press first)"};
    // Copied out first, because the reset empties m_held; the lift must happen where the pointer
    // last was.
    const Vec2 at = *m_held;
    m_held.reset();
    sendPointer(platform::PointerPhase::Up, at);
    return okStatus();
}

void ScriptDriver::sendFingers(const std::vector<std::pair<platform::PointerPhase, Vec2>>& fingers, bool asPointer) {
    // Fingers 1 and 2 by their place in the list; a lifted finger's place stays taken by it.
    platform::InputFrame f;
    // All fingers in the list share one frame. The finger id is the list position plus one, so
    // callers must keep a finger at the same position for as long as it is down.
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        const Vec2 w = windowPoint(fingers[i].second);
        f.fingers.push_back({static_cast<long long>(i + 1), fingers[i].first, w});
        // The first finger doubles as the pointer, so code that only listens to the pointer sees
        // one press, its moves and one lift.
        if (i == 0 && asPointer) {
            f.pointer.push_back({fingers[i].first, w});
            f.pointerPosition = w;
        }
    }
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

// Finger 1 goes down, finger 2 joins it, both travel, then finger 2 lifts before finger 1. It does
// not use m_held, so it refuses to start while the pointer is held and leaves nothing held at the
// end.
Status ScriptDriver::pinch(std::string_view name, float scale, float degrees, int steps) {
    if (m_held) return Error{"the pointer is already held down (release it first)"};
    // Written as !(scale > 0) so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(degrees))
        return Error{"pinch needs a scale above 0 and a number of degrees"};
    auto centre = centreOf(name);
    if (!centre) return centre.error();
    // Fingers a child's hand apart, on either side of the centre.
    constexpr float kHalfSpan = 150;
    // Position of one finger at progress t from 0 to 1, with side -1 or 1. For scale 2 and 90
    // degrees, t = 0.5 gives k = 1.5, so the finger is 225 from the centre and turned by 45
    // degrees; at t = 1 it is 300 away and turned by 90.
    auto place = [&](float t, float side) {
        const float k = 1 + (scale - 1) * t;
        return *centre + turnedClockwise({side * kHalfSpan * k, 0}, degrees * t);
    };
    using Phase = platform::PointerPhase;
    sendFingers({{Phase::Down, place(0, -1)}}, true);
    // Finger 1 is listed again, as a move on the spot, to hold the first place; alone in the list,
    // finger 2 would be given id 1.
    sendFingers({{Phase::Move, place(0, -1)}, {Phase::Down, place(0, 1)}}, true);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        sendFingers({{Phase::Move, place(t, -1)}, {Phase::Move, place(t, 1)}}, true);
    }
    sendFingers({{Phase::Move, place(1, -1)}, {Phase::Up, place(1, 1)}}, true);
    sendFingers({{Phase::Up, place(1, -1)}}, true);
    return okStatus();
}

Status ScriptDriver::wheel(std::string_view name, int steps, bool shift) {
    if (m_held) return Error{"the pointer is held down (release it first)"};
    auto at = centreOf(name);
    if (!at) return at.error();
    // Brings the pointer over the node in a frame of its own before any scrolling.
    sendPointer(platform::PointerPhase::Move, *at);
    const Vec2 w = windowPoint(*at);
    // One frame for one notch, with the sign giving the direction: -3 runs three frames of -1, and
    // 0 only moves the pointer.
    for (int i = 0; i < std::abs(steps) && !m_engine.quitting(); ++i) {
        platform::InputFrame f;
        f.pointerPosition = w;
        f.scroll = steps > 0 ? 1.0f : -1.0f;
        f.scrollShifted = shift;
        m_engine.platform().inject(f);
        m_engine.runFrame();
    }
    return okStatus();
}

void ScriptDriver::back() {
    platform::InputFrame f;
    f.backPressed = true;
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

Status ScriptDriver::key(std::string_view chord) {
    // Upper-cases ASCII letters only, so "ctrl+z" is accepted and the result does not depend on
    // the locale.
    std::string upper;
    for (char c : chord) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The one spelling the desktop reports: the modifiers in their order, then one letter.
    const bool shifted = upper.rfind("CTRL+SHIFT+", 0) == 0;
    // The index of the letter, which is the length of the prefix: 11 for "CTRL+SHIFT+", 5 for
    // "CTRL+". The length test comes before upper[letter] is read, so a chord that stops after its
    // prefix is refused without reading past its end.
    const std::size_t letter = shifted ? 11 : 5;
    if ((!shifted && upper.rfind("CTRL+", 0) != 0) || upper.size() != letter + 1 || upper[letter] < 'A' ||
        upper[letter] > 'Z')
        return Error{"key needs a chord like CTRL+Z or CTRL+SHIFT+Z, not '" + std::string(chord) + "'"};
    platform::InputFrame f;
    f.shortcuts.push_back(std::move(upper));
    m_engine.platform().inject(f);
    m_engine.runFrame();
    return okStatus();
}

// The whole text arrives in a single frame as one piece, not letter by letter.
void ScriptDriver::type(std::string_view text) {
    platform::InputFrame f;
    f.text.emplace_back(text);
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

void ScriptDriver::drop(const std::string& file) {
    platform::InputFrame f;
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; the path then goes through as
    // given. Whether the file exists is not checked here.
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    f.droppedFiles.push_back(ec ? file : whole.string());
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

void ScriptDriver::enter() {
    platform::InputFrame f;
    f.enter = true;
    m_engine.platform().inject(f);
    m_engine.runFrame();
}

// Long runs of frames stop once the app quits (a signal, the menu's quit), as the window's loop
// does, so that the process ends at once.
void ScriptDriver::frames(int n) {
    for (int i = 0; i < n && !m_engine.quitting(); ++i) m_engine.runFrame();
}

// Runs frames until the engine's real-time clock has moved on by `seconds`; 0 runs none. The 1e-9
// forgives rounding: sixty additions of 1/60 may end a hair under 1, which would otherwise cost
// one more frame. For half a second the cap is 122 frames.
void ScriptDriver::advance(double seconds) {
    const double target = m_engine.time().realTime + seconds;
    // A clock that stands still must not hang the run: at most 240 frames per second asked for.
    const long cap = static_cast<long>(seconds * 240) + 2;
    for (long i = 0; i < cap && m_engine.time().realTime + 1e-9 < target && !m_engine.quitting(); ++i)
        m_engine.runFrame();
}

bool ScriptDriver::visible(std::string_view name) { return !findVisibleNodes(m_engine, name).empty(); }

// Tries the node's own Text, then its TextInput, then the first direct child that has a Text;
// deeper levels are not searched. An empty result stands for no match, several matches or no text
// alike, so callers that report errors must tell these apart themselves.
std::optional<std::string> ScriptDriver::textOf(std::string_view name) {
    auto found = findVisibleNodes(m_engine, name);
    if (found.size() != 1) return std::nullopt;
    if (const Text* t = found.front()->get<Text>()) return t->text();
    if (const TextInput* t = found.front()->get<TextInput>()) return t->text();
    // A button's label usually sits on a child.
    for (std::size_t i = 0; i < found.front()->childCount(); ++i)
        if (const Text* t = found.front()->child(i).get<Text>()) return t->text();
    return std::nullopt;
}

Status ScriptDriver::expectScreen(std::string_view name) {
    std::string active = m_engine.screens().activeName();
    if (active == name) return okStatus();
    return Error{"the active screen is \"" + active + "\", not \"" + std::string(name) + "\""};
}

Status ScriptDriver::expectVisible(std::string_view name) {
    if (visible(name)) return okStatus();
    if (!findNodes(m_engine, name).empty()) return Error{"\"" + std::string(name) + "\" is hidden"};
    return Error{"no node matches \"" + std::string(name) + "\""};
}

// Passes for a name that matches nothing at all as well as for a hidden node.
Status ScriptDriver::expectHidden(std::string_view name) {
    auto shown = findVisibleNodes(m_engine, name);
    if (shown.empty()) return okStatus();
    return Error{"\"" + std::string(name) + "\" is visible (" + shown.front()->path() + ")"};
}

Status ScriptDriver::expectText(std::string_view name, std::string_view text) {
    auto found = findVisibleNodes(m_engine, name);
    if (found.size() != 1) {
        // textOf gives no reason, so findOne repeats the lookup for its message: hidden, missing
        // or ambiguous.
        auto one = findOne(name);
        return one ? Error{"\"" + std::string(name) + "\" has no text"} : one.error();
    }
    auto t = textOf(name);
    if (!t) return Error{"\"" + std::string(name) + "\" has no text"};
    if (*t == text) return okStatus();
    return Error{"\"" + std::string(name) + "\" shows \"" + *t + "\", not \"" + std::string(text) + "\""};
}

Status ScriptDriver::shot(const std::filesystem::path& file) {
    // The shot folder applies to relative paths only, and only when one is set.
    std::filesystem::path target = file.is_absolute() || m_shotFolder.empty() ? file : m_shotFolder / file;
    // Starts out as an error, which is what the caller gets if the one frame below does not reach
    // the capture. It is shared with the routine, so a capture that comes later still writes to a
    // live object.
    auto result = std::make_shared<Status>(Error{"the frame did not finish"});
    // Starting the routine runs it up to its co_await at once, so it is already waiting when the
    // next frame gets to its end.
    m_engine.routines().start(captureAtEndOfFrame(&m_engine, target, result));
    m_engine.runFrame();
    return *result;
}

// Blank lines and lines starting with '#' succeed without doing anything. Commands whose only
// argument is a name take `rest`, so that name may contain spaces; those that read it from args[0]
// need a name without any.
Status ScriptDriver::execute(std::string_view rawLine) {
    std::string_view line = trim(rawLine);
    if (line.empty() || line.front() == '#') return okStatus();
    std::size_t sp = line.find_first_of(" \t");
    std::string_view cmd = line.substr(0, sp);
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : trim(line.substr(sp + 1));
    auto args = split(rest, ' ');
    // Checks a minimum only; commands that need an exact count compare args.size() themselves.
    auto needArgs = [&](std::size_t n) -> Status {
        if (args.size() < n) return Error{"\"" + std::string(cmd) + "\" needs " + std::to_string(n) + " argument(s)"};
        return okStatus();
    };

    if (cmd == "tap") {
        if (auto s = needArgs(1); !s) return s;
        return tap(rest);
    }
    if (cmd == "drag") {
        if (auto s = needArgs(3); !s) return s;
        double dx = 0, dy = 0;
        if (!parseDouble(args[args.size() - 2], dx) || !parseDouble(args.back(), dy))
            return Error{"drag needs NAME DX DY with numbers for DX and DY"};
        // The numbers are cut off from the right so the name may contain spaces: "My Card 10 -5"
        // loses "-5", then "10", and leaves "My Card".
        std::string_view name = trim(rest.substr(0, rest.size() - args.back().size()));
        name = trim(name.substr(0, name.size() - args[args.size() - 2].size()));
        return drag(name, static_cast<float>(dx), static_cast<float>(dy));
    }
    if (cmd == "drag-to") {
        if (args.size() != 2) return Error{"drag-to needs NAME TARGET"};
        return dragTo(args[0], args[1]);
    }
    if (cmd == "press") {
        if (auto s = needArgs(1); !s) return s;
        return press(rest);
    }
    if (cmd == "move-to") {
        if (auto s = needArgs(1); !s) return s;
        return moveTo(rest);
    }
    if (cmd == "release") return release();
    if (cmd == "pinch") {
        double scale = 0, degrees = 0;
        if (args.size() != 3 || !parseDouble(args[1], scale) || !parseDouble(args[2], degrees))
            return Error{"pinch needs NAME SCALE DEGREES with numbers for SCALE and DEGREES"};
        return pinch(args[0], static_cast<float>(scale), static_cast<float>(degrees));
    }
    if (cmd == "wheel") {
        double steps = 0;
        const bool shift = args.size() == 3 && (args[2] == "SHIFT" || args[2] == "shift");
        // These tests come before the cast to int and keep it in range: NaN differs from its own
        // trunc, and infinity exceeds the limit of 1000.
        if ((args.size() != 2 && !shift) || !parseDouble(args[1], steps) || steps != std::trunc(steps) ||
            std::abs(steps) > 1000)
            return Error{"wheel needs NAME STEPS (a whole number, at most 1000 either way) and optionally SHIFT"};
        return wheel(args[0], static_cast<int>(steps), shift);
    }
    if (cmd == "back") {
        back();
        return okStatus();
    }
    if (cmd == "key") {
        if (auto s = needArgs(1); !s) return s;
        return key(args[0]);
    }
    if (cmd == "type") {
        // The rest of the line is the text, spaces and all (only the one separating space goes).
        std::string_view text = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
        // Taken from `line` and not from `rest`, whose leading blanks are gone. Blanks at the end
        // of the line were already trimmed, and a bare "type" sends an empty text.
        type(text);
        return okStatus();
    }
    if (cmd == "enter") {
        enter();
        return okStatus();
    }
    if (cmd == "drop") {
        // A file dropped on the window (or picked in a file chooser); the rest of the line is its
        // path, relative to the folder the run started in.
        if (auto s = needArgs(1); !s) return s;
        // needArgs has passed, so there is a separator and sp + 1 lies within the line.
        drop(std::string(trim(line.substr(sp + 1))));
        return okStatus();
    }
    if (cmd == "wait") {
        double s = 0;
        if (args.size() != 1 || !parseDouble(args[0], s) || s < 0) return Error{"wait needs a number of seconds"};
        // Counts the engine's clock by running frames, unlike "stall", which sleeps and runs none.
        advance(s);
        return okStatus();
    }
    if (cmd == "stall") {
        // The interface thread stays away from the frame loop for real time, as it does when a
        // piece of work hangs; tests of ending by signal need such a frame.
        double s = 0;
        if (args.size() != 1 || !parseDouble(args[0], s) || s < 0 || s > 3600)
            return Error{"stall needs a number of seconds (at most 3600)"};
        std::this_thread::sleep_for(std::chrono::duration<double>(s));
        return okStatus();
    }
    if (cmd == "frames") {
        double n = 0;
        if (args.size() != 1 || !parseDouble(args[0], n) || n < 0 || n != static_cast<int>(n))
            return Error{"frames needs a whole number"};
        frames(static_cast<int>(n));
        return okStatus();
    }
    if (cmd == "screen") {
        if (auto s = needArgs(1); !s) return s;
        return expectScreen(rest);
    }
    if (cmd == "expect-visible") {
        if (auto s = needArgs(1); !s) return s;
        return expectVisible(rest);
    }
    if (cmd == "expect-hidden") {
        if (auto s = needArgs(1); !s) return s;
        return expectHidden(rest);
    }
    if (cmd == "expect-text") {
        if (auto s = needArgs(1); !s) return s;
        std::string_view name = args[0];
        // Skips the name and one separator; what follows is compared exactly, inner spaces
        // included. "Score 1 200" expects "1 200" on Score, and a name alone expects an empty
        // text.
        std::string_view text = rest.size() > name.size() ? rest.substr(name.size() + 1) : std::string_view();
        return expectText(name, text);
    }
    if (cmd == "shot") {
        if (auto s = needArgs(1); !s) return s;
        return shot(std::filesystem::path(std::string(rest)));
    }
    return Error{"unknown command \"" + std::string(cmd) + "\""};
}

// Returns 0 when the script ran through or the app quit, and 1 at the first failing line. Blank
// and comment lines count too, so the numbers in messages match the file.
int ScriptDriver::runScriptText(std::string_view text, std::ostream& err, const std::string& label) {
    std::size_t lineNo = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNo;
        // Set before the line runs, so the log knows the script line when that line's frames come.
        if (platform::FrameLog* log = m_engine.frameLog()) log->setScriptLine(lineNo, trim(line));
        Status s = execute(line);
        // Called before the failure check, so the failing line is reported as well.
        if (m_report) m_report(lineNo, trim(line), s);
        if (!s) {
            err << label << ":" << lineNo << ": " << trim(line) << "\n  " << s.error().message << "\n";
            return 1;
        }
        // Checked after the status: a line that fails while the app quits still returns 1.
        if (m_engine.quitting()) {
            // The app ended the normal way (a signal, the menu's quit): the run is over.
            err << label << ":" << lineNo << ": the app quit here; the lines after it were not run\n";
            return 0;
        }
        start = end + 1;
    }
    return 0;
}

// Returns 2 for a script that cannot be read, distinct from the 1 of a failed line.
int ScriptDriver::runScript(const std::filesystem::path& file, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file.string() << ": cannot read the script\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runScriptText(ss.str(), err, file.string());
}

} // namespace bb::engine
