#include "platform/sdl/SdlRenderer.h"

#include "base/Log.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bb::platform::sdl {
namespace {

// Byte order R, G, B, A in memory on every machine, which is the layout of Picture.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Blend modes for drawing premultiplied content (the render targets).
SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
SDL_BlendMode premultipliedAdd() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode straightMode(Blend blend) {
    switch (blend) {
    case Blend::Additive: return SDL_BLENDMODE_ADD;
    case Blend::None: return SDL_BLENDMODE_NONE;
    case Blend::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

void unpremultiply(std::uint8_t* px, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, px += 4) {
        unsigned a = px[3];
        if (a == 255) continue;
        if (a == 0) {
            px[0] = px[1] = px[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::min(255u, (px[c] * 255u + a / 2) / a));
    }
}

bool intersect(const RectI& a, const RectI& b, RectI& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return !out.empty();
}

} // namespace

SdlTexture::SdlTexture(std::shared_ptr<TextureRegistry> registry, SDL_Texture* texture, int w, int h, bool target)
    : m_registry(std::move(registry)), m_texture(texture), m_w(w), m_h(h), m_target(target) {
    m_registry->live.insert(this);
}

SdlTexture::~SdlTexture() {
    release();
    m_registry->live.erase(this);
}

void SdlTexture::release() {
    if (straightCopy) SDL_DestroyTexture(straightCopy);
    if (m_texture) SDL_DestroyTexture(m_texture);
    straightCopy = nullptr;
    m_texture = nullptr;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface)
    : m_registry(std::make_shared<TextureRegistry>()), m_renderer(renderer), m_window(window), m_surface(surface) {
    m_registry->renderer = renderer;
    // Probe once whether this renderer takes custom blend modes; the software one does not.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        m_premultipliedBlend = SDL_SetTextureBlendMode(probe, premultipliedOver()) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Textures still held elsewhere outlive us as empty shells that draw nothing.
    for (SdlTexture* t : m_registry->live) t->release();
    m_registry->renderer = nullptr;
    m_target.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void SdlRenderer::windowOutputSize(int& w, int& h) const {
    if (m_surface) {
        w = m_surface->w;
        h = m_surface->h;
    } else {
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
    }
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    windowOutputSize(w, h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    windowOutputSize(w, h);
    return h;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Picture& picture) {
    if (picture.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, kFormat, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!t) {
        log::warn(std::string("Texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(m_registry, t, picture.width, picture.height, false);
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, kFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log::warn(std::string("Render target could not be made: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(m_registry, t, width, height, true);
    // New target memory holds garbage on some drivers; it must start transparent.
    SDL_SetRenderTarget(m_renderer, t);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderTarget(m_renderer, m_target ? static_cast<SdlTexture&>(*m_target).sdl() : nullptr);
    applyClip();
    return texture;
}

void SdlRenderer::setTarget(const std::shared_ptr<Texture>& target) {
    if (target && !target->isTarget()) {
        log::warn("A texture that is not a render target cannot be drawn into");
        return;
    }
    m_target = target;
    auto* t = static_cast<SdlTexture*>(target.get());
    // Whatever is drawn from now on changes the target, so its straight copy is out of date.
    if (t) t->straightStale = true;
    SDL_SetRenderTarget(m_renderer, t ? t->sdl() : nullptr);
    // A clip belongs to the target it was set for.
    m_clip.reset();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (m_clip) {
        SDL_Rect r{m_clip->x, m_clip->y, std::max(0, m_clip->w), std::max(0, m_clip->h)};
        SDL_RenderSetClipRect(m_renderer, &r);
    } else {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
}

void SdlRenderer::setClip(std::optional<RectI> clip) {
    m_clip = clip;
    applyClip();
}

void SdlRenderer::clear(Color color) {
    // A target keeps premultiplied colour; the window is opaque and takes the colour as it is.
    float a = std::clamp(color.a, 0.0f, 1.0f);
    float k = m_target ? a : 1.0f;
    SDL_SetRenderDrawColor(m_renderer, toByte(color.r * k), toByte(color.g * k), toByte(color.b * k), toByte(a));
    SDL_RenderClear(m_renderer);
}

bool SdlRenderer::refreshStraightCopy(SdlTexture& texture) {
    if (!texture.straightStale && texture.straightCopy) return true;
    SDL_SetRenderTarget(m_renderer, texture.sdl());
    Picture pixels(texture.width(), texture.height());
    SDL_RenderReadPixels(m_renderer, nullptr, kFormat, pixels.rgba.data(), pixels.width * 4);
    SDL_SetRenderTarget(m_renderer, m_target ? static_cast<SdlTexture&>(*m_target).sdl() : nullptr);
    applyClip();
    unpremultiply(pixels.rgba.data(), pixels.rgba.size() / 4);

    if (!texture.straightCopy) {
        texture.straightCopy =
            SDL_CreateTexture(m_renderer, kFormat, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
        if (!texture.straightCopy) return false;
    }
    SDL_UpdateTexture(texture.straightCopy, nullptr, pixels.rgba.data(), pixels.width * 4);
    texture.straightStale = false;
    return true;
}

void SdlRenderer::draw(const Texture& texture, const DrawParams& params) {
    auto& tex = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
    if (!tex.sdl() || params.dst.empty()) return;
    if (m_target.get() == &tex) return; // a target cannot be drawn into itself

    SDL_Texture* source = tex.sdl();
    SDL_BlendMode mode = straightMode(params.blend);
    Color tint{std::clamp(params.tint.r, 0.0f, 1.0f), std::clamp(params.tint.g, 0.0f, 1.0f),
               std::clamp(params.tint.b, 0.0f, 1.0f), std::clamp(params.tint.a, 0.0f, 1.0f)};
    float colorScale = 1.0f;

    if (tex.isTarget() && params.blend != Blend::None) {
        if (m_premultipliedBlend) {
            mode = params.blend == Blend::Additive ? premultipliedAdd() : premultipliedOver();
            colorScale = tint.a; // premultiplied colour fades with alpha too
        } else if (refreshStraightCopy(tex)) {
            source = tex.straightCopy;
        }
    } else if (!tex.isTarget() && params.blend == Blend::None && m_target && params.angleDegrees == 0) {
        // Replacing target pixels with a straight picture: clear the spot, then blend over it,
        // which leaves the premultiplied form the target keeps.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_FRect spot{params.dst.x, params.dst.y, params.dst.w, params.dst.h};
        SDL_RenderFillRectF(m_renderer, &spot);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        mode = SDL_BLENDMODE_BLEND;
    }

    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, toByte(tint.r * colorScale), toByte(tint.g * colorScale), toByte(tint.b * colorScale));
    SDL_SetTextureAlphaMod(source, toByte(tint.a));

    SDL_Rect src;
    const SDL_Rect* srcp = nullptr;
    if (!params.src.empty()) {
        src = {static_cast<int>(std::lround(params.src.x)), static_cast<int>(std::lround(params.src.y)),
               static_cast<int>(std::lround(params.src.w)), static_cast<int>(std::lround(params.src.h))};
        srcp = &src;
    }
    SDL_FRect dst{params.dst.x, params.dst.y, params.dst.w, params.dst.h};
    int flip = (params.flipX ? SDL_FLIP_HORIZONTAL : 0) | (params.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_renderer, source, srcp, &dst, params.angleDegrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::drawTiled(const Texture& texture, const RectF& dst, float scale, Color tint) {
    float tileW = static_cast<float>(texture.width()) * scale;
    float tileH = static_cast<float>(texture.height()) * scale;
    if (dst.empty() || tileW <= 0 || tileH <= 0) return;
    // A tiny scale over a large area would mean millions of draws; nothing sensible asks that.
    if ((dst.w / tileW) * (dst.h / tileH) > 100000.0f) return;

    // Whole tiles are drawn and the area's edge clips them, inside any clip already set.
    std::optional<RectI> saved = m_clip;
    int x0 = static_cast<int>(std::floor(dst.x)), y0 = static_cast<int>(std::floor(dst.y));
    RectI area{x0, y0, static_cast<int>(std::ceil(dst.x + dst.w)) - x0, static_cast<int>(std::ceil(dst.y + dst.h)) - y0};
    RectI clip = area;
    if (saved && !intersect(*saved, area, clip)) return;
    setClip(clip);

    DrawParams p;
    p.tint = tint;
    for (float y = dst.y; y < dst.y + dst.h; y += tileH) {
        for (float x = dst.x; x < dst.x + dst.w; x += tileW) {
            p.dst = {x, y, tileW, tileH};
            draw(texture, p);
        }
    }
    setClip(saved);
}

void SdlRenderer::fillRect(const RectF& rect, Color color) {
    if (rect.empty()) return;
    // Ordinary blending onto a premultiplied target gives the premultiplied result as it is.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(m_renderer, &r);
}

Picture SdlRenderer::readPixels(const RectI& rect) {
    if (rect.empty()) return {};
    Picture out(rect.w, rect.h);
    int tw = 0, th = 0;
    if (m_target) {
        tw = m_target->width();
        th = m_target->height();
    } else {
        windowOutputSize(tw, th);
    }
    RectI inside;
    if (!intersect(rect, {0, 0, tw, th}, inside)) return out;

    std::vector<std::uint8_t> buf(static_cast<std::size_t>(inside.w) * inside.h * 4);
    SDL_Rect r{inside.x, inside.y, inside.w, inside.h};
    if (SDL_RenderReadPixels(m_renderer, &r, kFormat, buf.data(), inside.w * 4) != 0) {
        log::warn(std::string("Pixels could not be read: ") + SDL_GetError());
        return out;
    }
    if (m_target) {
        unpremultiply(buf.data(), buf.size() / 4);
    } else {
        // The window is opaque whatever its alpha channel says.
        for (std::size_t i = 3; i < buf.size(); i += 4) buf[i] = 255;
    }
    for (int y = 0; y < inside.h; ++y) {
        std::copy_n(buf.data() + static_cast<std::size_t>(y) * inside.w * 4, static_cast<std::size_t>(inside.w) * 4,
                    out.pixel(inside.x - rect.x, inside.y - rect.y + y));
    }
    return out;
}

void SdlRenderer::present() {
    if (m_surface) {
        // Nothing is shown off-screen, but queued drawing must still reach the surface.
        SDL_RenderFlush(m_renderer);
        return;
    }
    SDL_RenderPresent(m_renderer);
}

} // namespace bb::platform::sdl
