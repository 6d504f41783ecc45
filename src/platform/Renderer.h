#pragma once
// 2D drawing: textures with tint and flips, tiled and stretched drawing, render targets,
// pixel read-back. Coordinates are pixels of the current target, origin top-left, y down.
#include "base/Geometry.h"
#include "base/Picture.h"

#include <memory>
#include <optional>

namespace bb::platform {

/// A picture uploaded to the renderer. Destroyed when the last reference goes.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// True for textures made by createTarget.
    virtual bool isTarget() const = 0;
};

enum class Blend { Alpha, Additive, None };

struct DrawParams {
    RectF src;                 // part of the texture in texture pixels; empty = the whole texture
    RectF dst;                 // where it lands, in target pixels
    Color tint = Color::white(); // multiplies colour and alpha
    bool flipX = false;        // mirrored horizontally (negative x scale)
    bool flipY = false;
    float angleDegrees = 0;    // clockwise rotation around the centre of dst
    Blend blend = Blend::Alpha;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the window's drawable area (or the off-screen surface) in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    /// Uploads a picture. Returns null when the renderer cannot (the caller logs and goes on).
    virtual std::shared_ptr<Texture> createTexture(const Picture& picture) = 0;
    /// A texture that can be drawn into; starts transparent.
    virtual std::shared_ptr<Texture> createTarget(int width, int height) = 0;

    /// Draws into `target` until changed; null draws into the window.
    virtual void setTarget(const std::shared_ptr<Texture>& target) = 0;
    virtual void clear(Color color) = 0;
    virtual void setClip(std::optional<RectI> clip) = 0;

    virtual void draw(const Texture& texture, const DrawParams& params) = 0;
    /// Repeats the texture (at its own size times `scale`) to fill dst, clipped at the edges.
    virtual void drawTiled(const Texture& texture, const RectF& dst, float scale, Color tint) = 0;
    virtual void fillRect(const RectF& rect, Color color) = 0;

    /// Reads pixels of the current target (the window when none is set).
    virtual Picture readPixels(const RectI& rect) = 0;

    /// Shows the finished frame. Does nothing off-screen.
    virtual void present() = 0;

    /// Off-screen, the output takes another size, as a desktop window does when it is resized,
    /// so the screen tests can play a resize. It can shrink to any size and grow back up to the
    /// size it was made with. False (nothing changes) for a window, which the user resizes.
    virtual bool resizeOutput(int /*width*/, int /*height*/) { return false; }
};

} // namespace bb::platform
