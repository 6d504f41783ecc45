#pragma once
// Renderer on SDL_Renderer: an accelerated one on the window, or the software one on a surface.
//
// Implements: textures from straight-alpha pictures, tint by colour and alpha modulation, flips,
// rotation, tiled drawing, filled rectangles, clipping, render targets and pixel read-back.
// Leaves out: shaders, custom geometry and mipmaps, which nothing in the app needs.
//
// Render targets hold premultiplied colour. Drawing with SDL's ordinary blend onto a target that
// starts transparent gives exactly the premultiplied "over" result with a correct alpha, which a
// straight-alpha target cannot hold. Clearing premultiplies the colour, read-back divides it out
// again, and a target drawn elsewhere is blended as premultiplied (or, on the software renderer,
// which has no custom blend modes, through a straight copy made when its content changed).
//
// Speed in software. Every surface, target and texture is ARGB8888, the layout SDL's software
// blitters have fast paths for; pictures are converted on upload and read back as RGBA. Every
// rectangle lands on whole pixels, edge by edge, so pieces that share an edge share it exactly
// (no seams at any scale). A texture of one colour is drawn as a filled rectangle and an opaque
// one without blending. And because SDL's software renderer scales, tints and flips by slow
// generic paths (a mirrored copy even goes through a temporary surface), a texture drawn the same
// way in two frames running, or twice in one frame, gets a baked copy at its on-screen size with
// its colour and mirroring applied, which is then copied plainly. A texture whose size, colour or
// mirroring changes every frame (a tween) is drawn directly until it comes to rest. Baked copies
// not drawn for a few seconds are dropped.
//
// Drawing only what changed, in software. The window keeps its pixels from frame to frame, so
// the software renderer does not draw the window's frame as it is asked for: it notes each
// drawing in the SDL calls it comes to (FrameDamage.h, DrawKey) and draws when the frame is
// shown or read. Then it compares the frame's drawings with the last frame's and draws them
// again only over the rectangles where the two differ, each clipped to those rectangles, so an
// idle frame draws nothing and a drag draws the moving object's old and new places. Drawings
// into render targets are carried out at once, as everywhere else. What a drawing uses stays
// alive until the frame that used it is over: the texture, and baked or straight copies
// replaced meanwhile (retired, then freed at the next frame's clear).
#include "platform/Renderer.h"
#include "platform/sdl/FrameDamage.h"
#include "platform/sdl/PictureBake.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace bb::platform::sdl {

class SdlTexture;
class BandPainter;

/// The live textures of one renderer, so that they can let go of SDL before it shuts down.
struct TextureRegistry {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<SdlTexture*> live;
    /// Numbers every content a texture can have, so that two frames' drawings can tell whether
    /// they drew the same pixels, whatever SDL does with its pointers.
    std::uint64_t nextContent = 1;
    /// SDL textures let go of while the window's frame may still draw from them.
    std::vector<SDL_Texture*> retired;
    void retire(SDL_Texture* t) {
        if (!t) return;
        if (renderer) retired.push_back(t);
        else SDL_DestroyTexture(t);
    }
};

class SdlTexture final : public Texture, public std::enable_shared_from_this<SdlTexture> {
public:
    SdlTexture(std::shared_ptr<TextureRegistry> registry, SDL_Texture* texture, int w, int h, bool target);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int width() const override { return m_w; }
    int height() const override { return m_h; }
    bool isTarget() const override { return m_target; }

    SDL_Texture* sdl() const { return m_texture; }
    /// Drops the SDL objects; called when the renderer goes first.
    void release();

    // For targets on the software renderer: a straight-alpha copy, rebuilt when stale.
    SDL_Texture* straightCopy = nullptr;
    bool straightStale = true;
    std::uint64_t straightContent = 0;
    /// What the texture holds now; a target gets a new number each time it is drawn into.
    std::uint64_t content = 0;

    // What the upload found in the picture (never set for targets).
    bool opaque = false; // every pixel has full alpha
    bool solid = false;  // every pixel is solidColor
    Color solidColor;

    /// How a part of the texture is drawn: which part, at what whole-pixel size, in what colour.
    struct VariantKey {
        SDL_Rect src;
        int w, h;
        Uint8 r, g, b;
        bool flipX, flipY;
        bool operator==(const VariantKey& o) const {
            return src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && w == o.w &&
                   h == o.h && r == o.r && g == o.g && b == o.b && flipX == o.flipX && flipY == o.flipY;
        }
    };
    /// A baked copy (or, while `texture` is null, a way of drawing seen once and not baked yet).
    struct Variant {
        VariantKey key;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastFrame = 0;
        int uses = 0;
        bool opaque = false; // what the bake found, as for the texture itself
        bool solid = false;
        Color solidColor;
        std::uint64_t content = 0;
    };
    std::vector<Variant> variants;
    /// Drops the copies not drawn since `unusedSince`; retired ones stay until the frame is over.
    void dropVariants(std::uint64_t unusedSince, bool retire);
    TextureRegistry& registry() const { return *m_registry; }

private:
    std::shared_ptr<TextureRegistry> m_registry;
    SDL_Texture* m_texture;
    int m_w, m_h;
    bool m_target;
};

/// One call the renderer was asked for, in the SDL calls a plain SDL program would make for it
/// (SDL_SetRenderTarget, SDL_RenderSetClipRect, SDL_RenderClear, SDL_RenderCopyExF with the tint
/// as colour and alpha mods, SDL_RenderFillRectF), before any of the renderer's own shortcuts.
/// The frame benchmark records a real frame and replays it with nothing but SDL.
struct RecordedCall {
    enum class Kind { Target, Clip, Clear, Copy, Fill };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr; // Copy: the texture as uploaded; Target: the target, null for the window
    SDL_Rect rect{};                // Copy: the part of the texture; Clip: the clip
    SDL_FRect dst{};                // Copy, Fill
    bool clipped = false;           // Clip: false lifts the clip
    SDL_Color color{255, 255, 255, 255}; // Copy: the tint; Clear, Fill: the colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

class SdlRenderer final : public Renderer {
public:
    /// Takes the renderer (and, off-screen, the surface it draws into) and owns them from here on.
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int outputWidth() const override;
    int outputHeight() const override;

    std::shared_ptr<Texture> createTexture(const Picture& picture) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;

    void setTarget(const std::shared_ptr<Texture>& target) override;
    void clear(Color color) override;
    void setClip(std::optional<RectI> clip) override;

    void draw(const Texture& texture, const DrawParams& params) override;
    void drawTiled(const Texture& texture, const RectF& dst, float scale, Color tint) override;
    void fillRect(const RectF& rect, Color color) override;

    Picture readPixels(const RectI& rect) override;
    void present() override;
    bool resizeOutput(int width, int height) override;

    SDL_Renderer* sdl() const { return m_renderer; }
    /// While set, every call is also appended to `calls` (null stops it); for the benchmark.
    void recordCalls(std::vector<RecordedCall>* calls) { m_recording = calls; }

    /// Whether the software renderer draws only what changed in the window (on by default).
    /// Off, every drawing is carried out at once, as on the other renderers.
    void setIncremental(bool on);
    /// Off-screen, for tests: after drawing what changed, the frame is drawn again whole from its
    /// clear and the two compared; DrawStats counts the frames that differed.
    void setVerifyIncremental(bool on) { m_verify = on; }
    /// Whether large redraws are shared out in bands of rows to a few threads (on by default
    /// off-screen; the window's surface belongs to SDL's renderer).
    void setBands(bool on) { m_bands = on; }
    struct DrawStats {
        std::uint64_t frames = 0;       // window frames drawn (shown or read)
        std::uint64_t wholeFrames = 0;  // of those, drawn whole
        std::uint64_t bandFrames = 0;   // of those, drawn in bands by several threads
        long long lastPixels = 0;       // the area the last one drew again (rectangles summed)
        std::uint64_t verified = 0;     // frames compared with a whole redraw
        std::uint64_t mismatches = 0;   // of those, frames that differed
        RectI lastMismatch;             // the differing pixels' bounds in the last one that did
    };
    const DrawStats& drawStats() const { return m_stats; }
    /// Off-screen, the surface the window is drawn into (null in a window); for the benchmark,
    /// which draws its yardstick there and puts the app's pixels back afterwards.
    SDL_Surface* offscreenSurface() const { return m_surface; }

private:
    /// The texture a drawing in the window uses, kept until the frame is over.
    struct FrameSource {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<const SdlTexture> hold;
        bool liveTarget = false; // the target's own pixels, which change when it is drawn into
    };
    bool deferring() const { return m_software && m_incremental && !m_target; }
    RectI windowSurface() const;
    /// Carries out a drawing (into the current target, or into the window clipped to `damage`).
    void run(const DrawKey& key, SDL_Texture* source, const RectI* damage);
    /// A drawing asked for: noted for the window's frame, or carried out at once.
    void submit(DrawKey key, SDL_Texture* source, const SdlTexture* owner, bool liveTarget);
    /// Brings the window's pixels up to the drawings noted so far.
    void flushWindow();
    void dropFrame();
    void verifyFrame();
    /// Draws the frame's drawings over `damage` in bands on several threads; false (nothing
    /// drawn) when a drawing there must go through SDL's renderer, or it is not worth it.
    bool paintInBands(const std::vector<RectI>& damage);
    int readableAccess() const;

    void windowOutputSize(int& w, int& h) const;
    Picture readTarget(const RectI& rect, bool premultiplied);
    bool refreshStraightCopy(SdlTexture& texture);
    void applyClip();
    /// An SDL texture holding `pixels` (RGBA bytes) in the renderer's format; null on failure.
    SDL_Texture* upload(const std::uint8_t* rgba, int width, int height, int access);
    /// The baked copy for drawing `key`, baking it when the same way of drawing repeats; null
    /// while it should be drawn directly.
    const SdlTexture::Variant* variantFor(SdlTexture& texture, const SdlTexture::VariantKey& key);
    void fillSnapped(const SDL_Rect& r, Color color, Blend blend);
    /// Translucent fills straight into the off-screen surface, faster than SDL blends them.
    bool blendsOnSurface() const;
    bool fillSurface(const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha);
    void sweepVariants();
    void record(const RecordedCall& call) { m_recording->push_back(call); }

    std::shared_ptr<TextureRegistry> m_registry;
    SDL_Renderer* m_renderer;
    SDL_Window* m_window;
    SDL_Surface* m_surface;
    bool m_premultipliedBlend = false; // whether the renderer takes custom blend modes
    bool m_software = false;           // SDL's software renderer, which gets baked copies
    std::uint64_t m_frame = 1;         // counts presented frames, for the baked copies' upkeep
    PoolVector<std::uint8_t> m_scratch;   // pictures on their way into textures that cannot be locked
    // The baked copies' working buffers, grown and kept across draws and screens.
    PoolVector<std::uint8_t> m_bakePart; // the part of the texture baked, as RGBA
    PoolVector<std::uint8_t> m_baked;    // the bake, before its upload
    BakeScratch m_bakeScratch;
    std::shared_ptr<Texture> m_target;
    std::optional<RectI> m_clip;
    std::vector<RecordedCall>* m_recording = nullptr;
    // Off-screen: the output's size within the surface (a resize played by a test); 0 while it
    // is the whole surface.
    int m_outputWidth = 0;
    int m_outputHeight = 0;

    bool m_incremental = true;
    bool m_verify = false;
    std::vector<DrawKey> m_frameKeys;      // the window's drawings since its last clear
    std::vector<FrameSource> m_frameSources;
    std::size_t m_executed = 0;            // of those, how many are on the surface
    bool m_frameFromClear = false;         // the frame began with a clear, so it can be drawn again in parts
    RectI m_frameSurface;
    std::vector<DrawKey> m_shown;          // the drawings whose pixels the window holds
    bool m_shownValid = false;
    RectI m_shownSurface;
    std::vector<std::uint8_t> m_verifyPixels;
    bool m_bands = true;
    std::unique_ptr<BandPainter> m_painter;
    DrawStats m_stats;
};

} // namespace bb::platform::sdl
