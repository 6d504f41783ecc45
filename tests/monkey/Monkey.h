#pragma once
// A random user for robustness runs. Each step picks something a finger could reach on the
// current screen (a button, a text field, a scroll view, a scene object: any visible pointer
// target that no window covers) and acts on it: a tap, a drag, a press held while the pointer
// visits other places, the back key, or text typed into the focused field. Every action is a
// script line run through the script driver exactly as `bubblebloom --headless --script` runs
// it, and handed to a recorder first, so the recorded lines replay the same run.
#include "engine/ScriptDriver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bb::engine {
class Engine;
class Node;
} // namespace bb::engine

namespace bb::monkey {

/// A small generator with the same sequence on every standard library and platform (the
/// standard distributions are not specified bit for bit), so a seed means one run everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    /// A number in 0..n-1 (0 when n is 0).
    std::size_t below(std::size_t n);
    /// A whole number in lo..hi, both included.
    int between(int lo, int hi);
    /// True `percent` times in a hundred.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    std::uint64_t m_state;
};

class Monkey {
public:
    /// Receives each script line just before it runs.
    using Recorder = std::function<void(const std::string& line)>;

    Monkey(engine::Engine& engine, std::uint64_t seed, Recorder record);

    // Each of these runs script lines and returns false when one failed (failure() says which
    // and why): the monkey named something the driver could not use, a fault of the monkey.
    /// Chooses and runs one action.
    bool step();
    /// Lets the pointer go if a step stopped with it held.
    bool finish();
    /// Checks of the state the run ended in (the screen, and the texts shown under names that
    /// resolve to one node), which hold now and must hold at the end of a replay.
    bool closingChecks();
    const std::optional<std::string>& failure() const { return m_failure; }

    /// How many lines of each command ran, for the run's summary.
    const std::map<std::string, int>& counts() const { return m_counts; }

    /// A name (node name, handler or path) that the script driver resolves to `node` alone
    /// among the visible nodes, or nothing when the tree offers none.
    std::optional<std::string> nameFor(engine::Node& node);
    /// Something typed into a field: short words, long lines, Thai, emoji and mixes of them.
    std::string randomText();

private:
    bool run(const std::string& line);
    /// Visible pointer targets in tree order. With `draggable`, only those whose press a drag
    /// handler on them or above them would take.
    std::vector<engine::Node*> targets(bool draggable);
    /// A random target of `list` that a finger on its centre reaches and that can be named.
    std::optional<std::pair<engine::Node*, std::string>> pickNamed(std::vector<engine::Node*> list);
    /// True when pressing the back key now could close the app.
    bool backCouldQuit() const;
    /// True when a tap on this node could close the app.
    bool quits(const engine::Node& node) const;

    bool actTap();
    bool actDrag();
    bool actHold();
    bool actType();

    engine::Engine& m_engine;
    engine::ScriptDriver m_driver;
    Random m_random;
    Recorder m_record;
    bool m_held = false;
    std::optional<std::string> m_failure;
    std::map<std::string, int> m_counts;
};

} // namespace bb::monkey
