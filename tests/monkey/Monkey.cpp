#include "Monkey.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

#include <algorithm>
#include <array>

namespace bb::monkey {

namespace {

// The menu is the one screen where the back key and the exit button close the app.
constexpr const char* kMenuScreen = "02.Main";
constexpr const char* kExitHandler = "OnClickExit";

// Words and strings a child might type, chosen for what they ask of the text fields: scripts
// that shape (Thai, Arabic), that have no spaces to break at (Chinese, Japanese), characters
// made of several code points (flags, families, skin tones, combining accents), and lengths far
// past every field's limit.
constexpr std::array<const char*, 24> kTexts = {
    "Bloom",
    "Hi!",
    "Mia & Leo",
    "x",
    "0123456789",
    "สวัสดีครับ",
    "ภาษาไทยเป็นภาษาที่ไม่มีช่องว่างระหว่างคำ",
    "น้ำ่่่่่",
    "🐱🌸✨",
    "👨‍👩‍👧‍👦",
    "🏳️‍🌈🇰🇷🇹🇭",
    "👍🏽👋🏿",
    "こんにちは世界",
    "안녕하세요",
    "你好，世界！",
    "مرحبا بالعالم",
    "e\xcc\x81\xcc\x82\xcc\x83\xcc\x84",
    "Ｆｕｌｌｗｉｄｔｈ",
    "a  b   c",
    "%s %d {0} \\n",
    "<b>bold</b>",
    "Zoë Ångström",
    "\xe2\x80\x8b" "zero\xe2\x80\x8bwidth",
    "Ünïcödé ✓",
};

// Single characters for the mixed strings: letters of several scripts, emoji, a joiner.
constexpr std::array<const char*, 16> kPieces = {
    "a", "Z", "7", "ก", "ไ", "้", "あ", "漢", "한", "ب", "😀", "🌈", "\xe2\x80\x8d", "é", "-", " ",
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A name the script reads back as one piece: no separator, no spaces (the commands split their
// arguments at spaces), nothing a line could lose.
bool usableSegment(const std::string& s) {
    if (s.empty()) return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '/' || isSpace(c); });
}

// The ways a script can name this node alone: its own name, then its button's handler.
std::vector<std::string> segmentsOf(const engine::Node& node) {
    std::vector<std::string> out;
    if (usableSegment(node.name())) out.push_back(node.name());
    if (const auto* b = node.get<engine::Button>(); b && !b->handler().empty()) {
        std::string label = b->label();
        if (usableSegment(label) && label != node.name()) out.push_back(label);
    }
    return out;
}

// A text the closing checks can compare: one line, no edge spaces the script would trim, no
// time stamp (saved pictures are named by the wall clock, which a replay does not share), and
// no percentage: the recording overlays show how far the GIF encoder's thread has come, which
// off-screen runs reach at the same frame when the file is done but not on the way there.
bool checkableText(const std::string& t) {
    if (t.empty() || isSpace(t.front()) || isSpace(t.back())) return false;
    if (t.find('\n') != std::string::npos || t.find('\r') != std::string::npos) return false;
    if (t.back() == '%') return false;
    int digits = 0;
    for (char c : t) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits >= 14) return false;
    }
    return true;
}

} // namespace

std::uint64_t Random::next() {
    // SplitMix64: tiny, fast, and the same numbers on every machine.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::size_t Random::below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

int Random::between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo) + 1));
}

Monkey::Monkey(engine::Engine& engine, std::uint64_t seed, Recorder record)
    : m_engine(engine), m_driver(engine), m_random(seed), m_record(std::move(record)) {}

bool Monkey::run(const std::string& line) {
    // Written before it runs, so a crash leaves the line that caused it at the end of the file.
    if (m_record) m_record(line);
    ++m_counts[line.substr(0, line.find(' '))];
    Status s = m_driver.execute(line);
    if (s) return true;
    m_failure = line + ": " + s.error().message;
    return false;
}

bool Monkey::backCouldQuit() const {
    // A screen becoming active while the key is down would see it in its first update, so the
    // key waits while any screen loads.
    auto& screens = m_engine.screens();
    return screens.activeName() == kMenuScreen || screens.activeName().empty() || screens.loading();
}

bool Monkey::quits(const engine::Node& node) const {
    if (m_engine.screens().activeName() != kMenuScreen && !m_engine.screens().loading()) return false;
    for (const engine::Node* n = &node; n; n = n->parent())
        if (const auto* b = n->get<engine::Button>(); b && b->handler() == kExitHandler) return true;
    return false;
}

std::vector<engine::Node*> Monkey::targets(bool draggable) {
    std::vector<engine::Node*> out;
    for (engine::Node* layer : m_engine.layers()) {
        layer->visit([&](engine::Node& n) {
            if (!n.raycastTarget() || n.culled() || n.goingAway() || !n.activeInHierarchy()) return;
            if (draggable) {
                bool drags = false;
                for (const engine::Node* a = &n; a && !drags; a = a->parent())
                    drags = (static_cast<unsigned>(a->pointerKinds()) & static_cast<unsigned>(engine::PointerKind::AllDrag)) != 0;
                if (!drags) return;
            }
            out.push_back(&n);
        });
    }
    return out;
}

std::optional<std::string> Monkey::nameFor(engine::Node& node) {
    auto alone = [&](const std::string& name) {
        auto found = engine::findVisibleNodes(m_engine, name);
        return found.size() == 1 && found.front() == &node;
    };
    const std::vector<std::string> own = segmentsOf(node);
    for (const std::string& s : own)
        if (alone(s)) return s;
    // The matcher takes ancestors in order but not necessarily adjacent, so each ancestor added
    // can only narrow the matches; the first path that leaves this node alone is the shortest.
    for (const std::string& s : own) {
        std::string path = s;
        for (const engine::Node* a = node.parent(); a; a = a->parent()) {
            auto segs = segmentsOf(*a);
            if (segs.empty()) continue;
            path = segs.front() + "/" + path;
            if (alone(path)) return path;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<engine::Node*, std::string>> Monkey::pickNamed(std::vector<engine::Node*> list) {
    const engine::CanvasRect canvas = m_engine.canvasRect();
    while (!list.empty()) {
        const std::size_t i = m_random.below(list.size());
        engine::Node* node = list[i];
        list[i] = list.back();
        list.pop_back();
        const engine::CanvasRect r = m_engine.visibleRect(*node);
        if (r.empty() || !canvas.contains(r.center())) continue;
        // A finger on the node's centre must reach it (or a part of it), not a window above it;
        // the covering window's own targets are in the list as well.
        engine::Node* hit = m_engine.pick(r.center());
        if (!hit || (hit != node && !hit->isDescendantOf(*node))) continue;
        if (quits(*hit)) continue;
        if (auto name = nameFor(*node)) return std::make_pair(node, *name);
    }
    return std::nullopt;
}

bool Monkey::step() {
    m_failure.reset();
    const bool typing = m_engine.focusedInput() != nullptr;
    const std::size_t roll = m_random.below(100);
    bool ok = true;
    if (typing && roll < 30) {
        ok = actType();
    } else if (roll < 5 && !backCouldQuit()) {
        ok = run("back");
    } else if (roll < 12) {
        ok = run("frames " + std::to_string(m_random.between(1, 45)));
    } else if (roll < 24) {
        ok = actDrag();
    } else if (roll < 30) {
        ok = actHold();
    } else {
        ok = actTap();
    }
    // Half the time the app gets a moment before the next action; the other half the actions
    // come as fast as a child's, into windows still opening and screens still fading.
    if (ok && m_random.chance(50)) ok = run("frames " + std::to_string(m_random.between(1, 24)));
    return ok;
}

bool Monkey::actTap() {
    auto picked = pickNamed(targets(false));
    if (!picked) return run("frames 10");
    return run("tap " + picked->second);
}

bool Monkey::actDrag() {
    auto picked = pickNamed(targets(true));
    if (!picked) return actTap();
    // Short drags land near the threshold between a tap and a drag; long ones throw a scroll
    // view or carry an object across the screen and beyond its edges.
    const int reach = m_random.chance(40) ? 60 : 700;
    return run("drag " + picked->second + " " + std::to_string(m_random.between(-reach, reach)) + " " +
               std::to_string(m_random.between(-reach, reach)));
}

bool Monkey::actHold() {
    auto picked = pickNamed(targets(m_random.chance(70)));
    if (!picked) return actTap();
    if (!run("press " + picked->second)) return false;
    m_held = true;
    // While held the pointer visits a few other places a drop could matter: buttons, fields,
    // and the hit areas (the trash shows only while something is held).
    const int visits = m_random.between(1, 3);
    for (int v = 0; v < visits; ++v) {
        std::vector<engine::Node*> places = targets(false);
        for (engine::Node* layer : m_engine.layers())
            layer->visit([&](engine::Node& n) {
                if (n.get<engine::HitArea>() && n.activeInHierarchy() && !n.goingAway()) places.push_back(&n);
            });
        std::optional<std::string> name;
        while (!places.empty() && !name) {
            const std::size_t i = m_random.below(places.size());
            engine::Node* node = places[i];
            places[i] = places.back();
            places.pop_back();
            if (!m_engine.visibleRect(*node).empty()) name = nameFor(*node);
        }
        if (!name) break;
        if (!run("move-to " + *name)) return false;
        if (m_random.chance(40) && !run("frames " + std::to_string(m_random.between(1, 30)))) return false;
    }
    m_held = false;
    return run("release");
}

bool Monkey::actType() {
    if (!run("type " + randomText())) return false;
    if (m_random.chance(30)) return run("enter");
    return true;
}

std::string Monkey::randomText() {
    std::string t;
    const std::size_t kind = m_random.below(10);
    if (kind < 6) {
        t = kTexts[m_random.below(kTexts.size())];
    } else if (kind < 8) {
        // A long line: many of the strings above, far past any field's limit.
        const int n = m_random.between(5, 40);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && m_random.chance(50)) t += ' ';
            t += kTexts[m_random.below(kTexts.size())];
        }
    } else {
        const int n = m_random.between(1, 80);
        for (int i = 0; i < n; ++i) t += kPieces[m_random.below(kPieces.size())];
    }
    // The script's line loses edge spaces, so the text has none.
    while (!t.empty() && isSpace(t.back())) t.pop_back();
    std::size_t start = 0;
    while (start < t.size() && isSpace(t[start])) ++start;
    t.erase(0, start);
    return t.empty() ? std::string("x") : t;
}

bool Monkey::finish() {
    if (!m_held) return true;
    m_held = false;
    return run("release");
}

bool Monkey::closingChecks() {
    m_failure.reset();
    if (!run("screen " + m_engine.screens().activeName())) return false;
    std::vector<std::string> lines;
    for (engine::Node* layer : m_engine.layers()) {
        layer->visit([&](engine::Node& n) {
            if (!n.activeInHierarchy() || n.goingAway()) return;
            if (!n.get<engine::Text>() && !n.get<engine::TextInput>()) return;
            auto name = nameFor(n);
            if (!name) return;
            auto text = m_driver.textOf(*name);
            if (text && checkableText(*text)) lines.push_back("expect-text " + *name + " " + *text);
        });
    }
    // What a finger could reach is the rest of the state a replay must reach: which windows
    // are open, which rows and objects are there.
    for (engine::Node* node : targets(false))
        if (auto name = nameFor(*node)) lines.push_back("expect-visible " + *name);
    for (const std::string& line : lines)
        if (!run(line)) return false;
    return true;
}

} // namespace bb::monkey
