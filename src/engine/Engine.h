#pragma once
// The object main builds. One frame, in order: clock -> platform input -> pointer and key
// dispatch -> screen loads -> controllers' update (then parts') -> routines -> tweens -> draw
// (screen, persistent layer, overlay) -> end-of-frame routines -> present. What the job workers
// made arrives at one point, just before drawing (Jobs::deliver, then the pictures' uploads).
#include "base/Result.h"
#include "engine/AssetStore.h"
#include "engine/Canvas.h"
#include "engine/InputState.h"
#include "engine/Jobs.h"
#include "engine/NodeHandle.h"
#include "engine/PictureCache.h"
#include "engine/Routine.h"
#include "engine/ScreenManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "platform/FrameLog.h"
#include "platform/Platform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace bb::engine {

class HitArea;
class Node;
class TextInput;

/// A picture of a node as a frame drew it (Engine::pictureAsDrawn).
struct FrameCapture {
    /// The window's pixels under the node's rectangle (rows top first), or empty when the frame
    /// did not draw the node (inactive, culled, faded out) or the read-back failed.
    Picture picture;
    /// Where the picture lies in the window (pixels, x, y down).
    RectI area;
    /// True once the frame's drawing is over, picture or not.
    bool done = false;
};

class Engine {
public:
    Engine(platform::Platform& platform, std::filesystem::path assetRoot);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    platform::Platform& platform() const { return m_platform; }
    AssetStore& assets() { return m_assets; }
    /// Pictures made off the interface thread, with their texture budget.
    PictureCache& pictures() { return m_pictures; }
    /// The app's job workers: every piece of work off the interface thread goes through them.
    Jobs& jobs() { return m_jobs; }
    ScreenManager& screens() { return *m_screens; }
    Tweens& tweens() { return m_tweens; }
    /// Routines that belong to no controller (they live as long as the engine).
    RoutineRunner& routines() { return m_routines; }
    const InputState& input() const { return m_input; }

    // Time, read once per frame.
    const FrameTime& time() const { return m_time; }
    void setTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    float timeScale() const { return m_timeScale; }

    /// The canvas fit into the current window size.
    CanvasMapping mapping() const;
    /// The whole canvas for the current window, in canvas units (the reference size grown to the
    /// window's shape).
    CanvasRect canvasRect() const { return mapping().canvasRect(); }

    /// Runs one frame.
    void runFrame();
    /// Writes a line per frame from now on (null stops it); the driver names its script line in it.
    void setFrameLog(std::unique_ptr<platform::FrameLog> log) { m_frameLog = std::move(log); }
    platform::FrameLog* frameLog() const { return m_frameLog.get(); }
    /// True while runFrame is running.
    bool inFrame() const { return m_inFrame; }
    /// Runs frames until the app quits; returns the exit code (0).
    int run();
    bool quitting() const;

    /// Called when the app is sent to the background (the app flushes its preferences there).
    int addPauseListener(std::function<void()> fn);
    void removePauseListener(int id);

    /// Saves the window as last drawn to a PNG file.
    Status shot(const std::filesystem::path& file);
    /// Reads the window as last drawn.
    Picture readWindow();
    /// Draws only `root` and what is under it (where the window shows it, at the window's size)
    /// over a solid background into an off-screen target, and reads it back. The window's own
    /// frame is not touched. Empty when the renderer cannot make the target.
    Picture renderSubtree(Node& root, Color background);
    /// Draws as renderSubtree does and keeps only the window pixels under `root`'s own rectangle
    /// (pixelArea): a picture of exactly that node, such as the scene a child composed.
    Picture renderNode(Node& root, Color background);
    /// The window pixels (x, y down) under a node's rectangle, its edges rounded to the nearest
    /// pixel and kept inside the window.
    RectI pixelArea(const Node& node) const;
    /// The window pixels (x, y down) that `root` and what is under it can cover when drawn:
    /// the rectangles of its active nodes that draw something, rounded outward. Nothing when
    /// none of them draws.
    std::optional<RectI> drawnBounds(Node& root);
    /// Draws `root` and what is under it once, alone, into a transparent target the size of
    /// `area` (window pixels, x, y down) as that part of the window would show it. Null when
    /// the renderer cannot make the target. A picture of a figure made of many layers is
    /// composed this way once and then used like any texture.
    std::shared_ptr<platform::Texture> composeSubtree(Node& root, const RectI& area);
    /// A texture (such as a composition) drawn over a solid background at its own size, read back.
    Picture renderOver(const platform::Texture& texture, Color background);
    /// The pixels of a render target (such as a composition) as they are, with straight alpha.
    /// Empty when `target` is not one.
    Picture readTarget(const std::shared_ptr<platform::Texture>& target);
    /// A picture of `root` exactly as the next drawing of the frame shows it: once the frame has
    /// drawn `root` and what is under it, before anything in front of it, the window's pixels
    /// under `root`'s rectangle (pixelArea) are read back. It costs a read-back where
    /// renderNode draws the subtree a second time, and holds what the frame drew behind `root`
    /// too (nothing, under a node that covers its rectangle, such as the scene over its
    /// backdrop). Done by the end of this frame's drawing when asked before it (a routine
    /// waiting for endOfFrame finds it), else by the next frame's; the asker may take the
    /// picture out of it then.
    std::shared_ptr<FrameCapture> pictureAsDrawn(Node& root);

    // Queries used by the dispatcher, the driver and the app.
    /// The front-most active raycast target under a canvas point (clipped by scroll viewports).
    Node* pick(Vec2 canvas);
    /// The active hit areas whose boxes contain a canvas point, front-most first.
    std::vector<HitArea*> hitAreasAt(Vec2 canvas);
    /// The part of a node's rectangle not cut away by the scroll viewports above it, in canvas units.
    CanvasRect visibleRect(const Node& node) const;
    /// The drop-down lists and other overlays are drawn in front of everything in this layer.
    Node& overlayRoot();
    /// The node under the pointer's press this frame, if any.
    Node* pressedNode() const;

    // Text fields.
    TextInput* focusedInput() const;
    void setFocusedInput(TextInput* input);

    /// Layer roots in draw order (screen, persistent, overlay), for walks.
    std::vector<Node*> layers() const;

    // Internal hooks used by nodes and parts.
    void deferDestroy(Node& node);
    /// A hit area is going: the areas overlapping it get onLeave now, while it still exists.
    void hitAreaGone(HitArea& area);
    void enlistRunner(RoutineRunner& runner) { runner.enlist(m_runners, m_time); }
    /// Runs deferred destroys now (the engine does this at the safe points of each frame).
    void flushDestroyed();
    /// Draw calls in the last frame.
    int lastDrawCalls() const { return m_lastDrawCalls; }
    /// Draws the layers without the rest of the frame (the benchmark).
    void drawOnly();
    /// The frame's hit-area overlap step on its own (tests and benchmarks): onEnter and onLeave
    /// for the pairs that began or stopped overlapping since the last check.
    void checkHitAreas();

private:
    void dispatchPointer(const platform::InputFrame& frame);
    void dispatchText(const platform::InputFrame& frame);
    void updateTree(Node& node);
    void drawTree(DrawContext& ctx, Node& node, const NodeTransform& parentT, float parentOpacity, Color parentTint);
    void boundsOf(Node& node, const NodeTransform& parentT, const CanvasMapping& map, std::optional<RectF>& out);
    void stepRoutines(RoutinePhase phase);
    Node* pickIn(Node& node, const NodeTransform& t, Vec2 p, const std::optional<CanvasRect>& clip);
    void draw();
    void fitLayers();
    /// In the frame's drawing, right after `node` and what is under it: the pictures asked of it.
    void readCaptures(Node& node);

    platform::Platform& m_platform;
    AssetStore m_assets;
    // After the assets, which running jobs read until the workers are joined.
    Jobs m_jobs;
    PictureCache m_pictures{m_jobs};
    Tweens m_tweens;
    std::vector<RoutineRunner*> m_runners;
    RoutineRunner m_routines{"engine"};
    InputState m_input;
    TwoFingers m_fingers;
    FrameTime m_time;
    float m_timeScale = 1;
    std::vector<std::pair<int, std::function<void()>>> m_pauseListeners;
    int m_nextListener = 1;
    std::vector<NodeHandle> m_destroyQueue;
    std::vector<NodeHandle> m_destroying; // the batch being destroyed (reused)
    int m_lastDrawCalls = 0;
    bool m_inFrame = false;
    bool m_quit = false;

    struct PointerState;
    std::unique_ptr<PointerState> m_pointer;
    struct HitState;
    std::unique_ptr<HitState> m_hits;
    Weak<TextInput> m_focused;
    std::unique_ptr<platform::FrameLog> m_frameLog;
    /// Pictures asked of nodes as the next frame draws them.
    struct PendingCapture {
        NodeHandle node;
        std::shared_ptr<FrameCapture> result;
    };
    std::vector<PendingCapture> m_captures;
    bool m_drawingFrame = false; // true while draw() draws the window's frame

    std::unique_ptr<ScreenManager> m_screens; // last: its layers go first
};

} // namespace bb::engine
