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
#include "platform/Renderer.h"

#include <SDL.h>

#include <memory>
#include <unordered_set>

namespace bb::platform::sdl {

class SdlTexture;

/// The live textures of one renderer, so that they can let go of SDL before it shuts down.
struct TextureRegistry {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<SdlTexture*> live;
};

class SdlTexture final : public Texture {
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

private:
    std::shared_ptr<TextureRegistry> m_registry;
    SDL_Texture* m_texture;
    int m_w, m_h;
    bool m_target;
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

    SDL_Renderer* sdl() const { return m_renderer; }

private:
    void windowOutputSize(int& w, int& h) const;
    Picture readTarget(const RectI& rect, bool premultiplied);
    bool refreshStraightCopy(SdlTexture& texture);
    void applyClip();

    std::shared_ptr<TextureRegistry> m_registry;
    SDL_Renderer* m_renderer;
    SDL_Window* m_window;
    SDL_Surface* m_surface;
    bool m_premultipliedBlend = false; // whether the renderer takes custom blend modes
    std::shared_ptr<Texture> m_target;
    std::optional<RectI> m_clip;
};

} // namespace bb::platform::sdl
