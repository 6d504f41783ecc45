#pragma once
// Drives an engine off-screen from script lines or from C++ (the screen tests), by injecting
// real input through the platform at a node's window position, so the real dispatch runs.
//
// Script commands, one per line ("#" starts a comment, blank lines are skipped):
//   tap NAME | drag NAME DX DY | drag-to NAME TARGET | press NAME | move-to TARGET | release |
//   back | type TEXT | enter | wait SECONDS | frames N | stall SECONDS |
//   screen NAME | expect-visible NAME | expect-hidden NAME | expect-text NAME TEXT | shot FILE.png |
//   pinch NAME SCALE DEGREES | wheel NAME STEPS [SHIFT]
// `pinch` puts two fingers on NAME's centre (the first also as the pointer, as a touch screen
// reports it), spreads them to SCALE times their distance and turns them DEGREES clockwise over
// several frames, and lifts the second, then the first. `wheel` rests the pointer on NAME's
// centre and turns the wheel STEPS steps, one a frame (positive: away from the user), with
// Shift held when SHIFT follows.
// `stall` keeps the interface thread away from the frame loop for SECONDS of real time, as a
// piece of work that hangs would (for tests of ending by signal). A run ends after the line at
// which the app quits (a signal, the menu's quit), and frames stop at once then.
// `press` holds the pointer down on NAME's centre until `release`; `move-to` moves the held
// pointer to TARGET's centre in several frames, so a check can run while something is held.
// NAME is a node name, a button's handler label ("OnClickAd(2)"), or a path of those joined by
// "/", each a descendant of the one before; taps and drags need exactly one visible match.
#include "base/Geometry.h"
#include "base/Result.h"
#include "platform/Input.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {

class Engine;
class Node;

/// Nodes matching NAME (see above) that are active in hierarchy, in tree order, over all layers.
std::vector<Node*> findVisibleNodes(Engine& engine, std::string_view name);
/// The same over all nodes, shown or not.
std::vector<Node*> findNodes(Engine& engine, std::string_view name);

class ScriptDriver {
public:
    explicit ScriptDriver(Engine& engine);

    // Each step runs frames on the engine and returns why it failed, if it did.
    Status tap(std::string_view name);
    /// Presses on the node, moves by (dx, dy) canvas units over several frames, releases.
    Status drag(std::string_view name, float dx, float dy, int steps = 8);
    /// Presses on the node's centre, moves to the target's centre over several frames, releases.
    Status dragTo(std::string_view name, std::string_view target, int steps = 8);
    /// Presses on the node's centre and keeps the pointer down.
    Status press(std::string_view name);
    /// Moves the held pointer to a node's centre over several frames (the pointer stays down).
    Status moveTo(std::string_view target, int steps = 8);
    /// Lets the held pointer go where it is.
    Status release();
    /// Two fingers on the node's centre that spread to `scale` times their distance and turn
    /// `degrees` clockwise over `steps` frames, then lift (the second first).
    Status pinch(std::string_view name, float scale, float degrees, int steps = 8);
    /// The pointer rests on the node's centre while the wheel turns `steps` steps, one a frame
    /// (positive: away from the user), with Shift held or not.
    Status wheel(std::string_view name, int steps, bool shift);
    void back();
    /// A key chord pressed for one frame: "CTRL+Z", "ctrl+shift+z" (capitals or not; the
    /// modifiers CTRL and SHIFT before the key), as the desktop reports it (InputFrame::shortcuts).
    Status key(std::string_view chord);
    /// Text typed into the focused field.
    void type(std::string_view text);
    void enter();
    /// Drops a file on the window, as a person drags one onto it (or picks it in a chooser).
    void drop(const std::string& file);
    /// Runs frames until `seconds` of real (and game) time have passed.
    void advance(double seconds);
    void frames(int n);
    /// Press and release at a canvas point (no node lookup).
    void tapAt(Vec2 canvas);

    // Checks.
    bool visible(std::string_view name);
    /// The text of the visible node NAME (its Text, or a TextInput's text); none when the name
    /// does not give exactly one visible node with text.
    std::optional<std::string> textOf(std::string_view name);
    Status expectScreen(std::string_view name);
    Status expectVisible(std::string_view name);
    Status expectHidden(std::string_view name);
    Status expectText(std::string_view name, std::string_view text);
    Status shot(const std::filesystem::path& file);
    /// The one visible node NAME matches, or why not.
    Result<Node*> findOne(std::string_view name);

    /// Runs one script line.
    Status execute(std::string_view line);
    /// Runs a script file; prints the failing line number, its text and why to `err`.
    /// Returns 0 when every line passed, 1 when one failed, 2 when the file cannot be read.
    int runScript(const std::filesystem::path& file, std::ostream& err);
    int runScriptText(std::string_view text, std::ostream& err, const std::string& label = "script");

    /// Called after each line a script runs (comments and blank lines too), with its number,
    /// its text and how it went: the browser's page shows the run's progress from it.
    void setLineReport(std::function<void(std::size_t, std::string_view, const Status&)> report) {
        m_report = std::move(report);
    }

    /// Folder that relative shot paths are written to (default: the working folder).
    void setShotFolder(std::filesystem::path folder) { m_shotFolder = std::move(folder); }

private:
    Vec2 windowPoint(Vec2 canvas) const;
    /// The centre of the visible part of the one visible node NAME.
    Result<Vec2> centreOf(std::string_view name);
    /// Sends one pointer event at a canvas point and runs a frame.
    void sendPointer(platform::PointerPhase phase, Vec2 canvas);
    /// Sends one frame of finger events (canvas points), the first finger's also as the pointer
    /// when `asPointer`, and runs a frame.
    void sendFingers(const std::vector<std::pair<platform::PointerPhase, Vec2>>& fingers, bool asPointer);
    Engine& m_engine;
    /// Where the held pointer is, while `press` holds it down.
    std::optional<Vec2> m_held;
    std::filesystem::path m_shotFolder;
    std::function<void(std::size_t, std::string_view, const Status&)> m_report;
};

} // namespace bb::engine
