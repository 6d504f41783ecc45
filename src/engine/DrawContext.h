#pragma once
// What a part needs while drawing: the renderer, the canvas fit, the asset store, and the state
// the walk carries down the tree (transform, opacity, clip).
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "platform/Renderer.h"
#include "platform/TextRasterizer.h"

#include <optional>
#include <vector>

namespace bb::engine {

class AssetStore;

class DrawContext {
public:
    DrawContext(platform::Renderer& renderer, AssetStore& assets, const CanvasMapping& mapping)
        : m_renderer(renderer), m_assets(assets), m_mapping(mapping) {}

    platform::Renderer& renderer() const { return m_renderer; }
    AssetStore& assets() const { return m_assets; }
    const CanvasMapping& mapping() const { return m_mapping; }
    /// The text rasteriser (null when the context draws no text).
    platform::TextRasterizer* textRasterizer() const { return m_text; }
    void setTextRasterizer(platform::TextRasterizer* text) { m_text = text; }

    // The node being drawn: its transform, its rectangle, and the opacity and tint inherited
    // from its ancestors (its own included).
    const NodeTransform& transform() const { return m_transform; }
    const CanvasRect& rect() const { return m_rect; }
    float opacity() const { return m_opacity; }
    Color tint() const { return m_tint; }
    /// The node's rectangle in window pixels.
    RectF windowRect() const { return m_mapping.toWindow(m_rect); }
    bool mirroredX() const { return m_transform.scale.x < 0; }
    bool mirroredY() const { return m_transform.scale.y < 0; }

    /// The node's turn (degrees clockwise on screen); its parts draw into rect() as if upright
    /// and every draw is turned by it about the rectangle's centre.
    float angle() const { return m_transform.angle; }
    /// Where a window rectangle given in the node's upright rectangle lands once turned with
    /// the node (its centre turned about the node's centre; the size is kept), and the turn to
    /// draw it with (DrawParams::angleDegrees). Unchanged when the node is not turned.
    RectF turned(const RectF& upright) const;

    /// Draws a texture into a canvas rectangle with the inherited opacity and tint applied.
    void drawTexture(const platform::Texture& texture, const CanvasRect& dst, Color color,
                     RectF src = {}, bool flipX = false, bool flipY = false);
    /// The box shown in place of a missing picture: magenta outline over a faint fill.
    void drawPlaceholder(const CanvasRect& dst);

    // Clipping by scroll viewports; nested clips intersect.
    void pushClip(const CanvasRect& canvas);
    void popClip();
    std::optional<CanvasRect> clip() const;

    // Set by the draw walk for each node.
    void setNodeState(const NodeTransform& t, const CanvasRect& rect, float opacity, Color tint) {
        m_transform = t;
        m_rect = rect;
        m_opacity = opacity;
        m_tint = tint;
    }
    /// Draw calls made this frame (for the benchmark and tests).
    int drawCalls() const { return m_drawCalls; }
    void countDraw() { ++m_drawCalls; }

private:
    void applyClip();

    platform::Renderer& m_renderer;
    AssetStore& m_assets;
    CanvasMapping m_mapping;
    platform::TextRasterizer* m_text = nullptr;
    NodeTransform m_transform;
    CanvasRect m_rect;
    float m_opacity = 1;
    Color m_tint = Color::white();
    std::vector<CanvasRect> m_clips;
    int m_drawCalls = 0;
};

} // namespace bb::engine
