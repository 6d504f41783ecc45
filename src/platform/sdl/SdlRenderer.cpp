#include "platform/sdl/SdlRenderer.h"

#include "base/Log.h"
#include "base/Blocking.h"
#include "platform/sdl/BandPainter.h"
#include "platform/sdl/PictureBake.h"
#include "platform/sdl/PixelFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace bb::platform::sdl {
namespace {

// The renderer's own format: SDL's software blitters blend, tint and fill it by fast paths.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// Byte order R, G, B, A in memory on every machine, which is the layout of Picture.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_RGBA32;

// Baked copies per texture: a nine-slice needs up to nine, and a few sizes may be in use at once.
constexpr std::size_t kMaxVariants = 16;
// Copies larger than this are not worth their memory; such a drawing stays direct.
constexpr int kMaxVariantSide = 4096;
// Baked copies not drawn for this many frames (about three seconds) are let go.
constexpr std::uint64_t kVariantLifetime = 180;
constexpr std::uint64_t kSweepEvery = 60;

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

/// Whether every pixel has full alpha, and whether every pixel is the same (and which colour).
void describe(const std::uint8_t* px, std::size_t n, bool& opaque, bool& solid, Color& color) {
    opaque = solid = n > 0;
    for (std::size_t i = 0; i < n && (opaque || solid); i += 4) {
        if (px[i + 3] != 255) opaque = false;
        if (std::memcmp(px + i, px, 4) != 0) solid = false;
    }
    if (solid) color = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}
void describe(const Picture& picture, bool& opaque, bool& solid, Color& color) {
    describe(picture.rgba.data(), picture.rgba.size(), opaque, solid, color);
}

// The bake's working buffers beyond this go back to the pixel pool after the bake that grew
// them, where the next large bake or texture finds them warm; the renderer holding them as well
// would only keep them from the textures.
constexpr std::size_t kKeptBakeScratch = std::size_t{2} << 20;

/// A rectangle on whole pixels, each edge rounded on its own: two rectangles that share an edge
/// in floats share it in pixels too, with no gap or overlap between them.
SDL_Rect snap(const RectF& r) {
    auto edge = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    int x0 = edge(r.x), y0 = edge(r.y), x1 = edge(r.x + r.w), y1 = edge(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool intersect(const RectI& a, const RectI& b, RectI& out) { return intersectRects(a, b, out); }

SDL_Rect toSdl(const RectI& r) { return {r.x, r.y, std::max(0, r.w), std::max(0, r.h)}; }

// Below this many pixels to draw again, the threads' start costs more than they save.
constexpr long long kBandsFrom = 200000;
// The most threads drawing one frame (the calling one included).
constexpr unsigned kMostPainters = 4;
// The most drawings in a frame drawn in bands that SDL's renderer must make alone.
constexpr std::size_t kMostAlone = 64;

// A frame of more drawings than this is carried out as it comes, not kept for comparing.
constexpr std::size_t kMostFrameDrawings = 20000;

/// The pixels a drawing may change, before its clip: a rotated copy covers its turned corners
/// (with a margin for SDL's rounding), a scaled or mirrored one may spill a pixel past its edges.
RectI reachOf(const DrawKey& k) {
    if (k.kind == DrawKey::Kind::Copy && k.angle != 0) {
        const double rad = k.angle * 3.14159265358979323846 / 180.0;
        const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
        const double w = k.fw * c + k.fh * s, h = k.fw * s + k.fh * c;
        const double cx = k.fx + k.fw / 2.0, cy = k.fy + k.fh / 2.0;
        const int x0 = static_cast<int>(std::floor(cx - w / 2)) - 2, y0 = static_cast<int>(std::floor(cy - h / 2)) - 2;
        const int x1 = static_cast<int>(std::ceil(cx + w / 2)) + 2, y1 = static_cast<int>(std::ceil(cy + h / 2)) + 2;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    if (!k.exact) return {k.dst.x - 1, k.dst.y - 1, k.dst.w + 2, k.dst.h + 2};
    return k.dst;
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
    dropVariants(UINT64_MAX, false);
    if (straightCopy) SDL_DestroyTexture(straightCopy);
    if (m_texture) SDL_DestroyTexture(m_texture);
    straightCopy = nullptr;
    m_texture = nullptr;
}

void SdlTexture::dropVariants(std::uint64_t unusedSince, bool retire) {
    std::erase_if(variants, [&](Variant& v) {
        if (v.lastFrame >= unusedSince) return false;
        if (v.texture) {
            if (retire) m_registry->retire(v.texture);
            else SDL_DestroyTexture(v.texture);
        }
        return true;
    });
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface)
    : m_registry(std::make_shared<TextureRegistry>()), m_renderer(renderer), m_window(window), m_surface(surface) {
    m_registry->renderer = renderer;
    // Probe once whether this renderer takes custom blend modes; the software one does not.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        m_premultipliedBlend = SDL_SetTextureBlendMode(probe, premultipliedOver()) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
#if defined(__EMSCRIPTEN__)
    // The page's threads come from a pool sized for the job workers; the bands stay native.
    m_bands = false;
#endif
}

SdlRenderer::~SdlRenderer() {
    dropFrame();
    for (SDL_Texture* t : m_registry->retired) SDL_DestroyTexture(t);
    m_registry->retired.clear();
    // Textures still held elsewhere outlive us as empty shells that draw nothing.
    for (SdlTexture* t : m_registry->live) t->release();
    m_registry->renderer = nullptr;
    m_target.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void SdlRenderer::windowOutputSize(int& w, int& h) const {
    if (m_surface) {
        w = m_outputWidth > 0 ? m_outputWidth : m_surface->w;
        h = m_outputHeight > 0 ? m_outputHeight : m_surface->h;
    } else {
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
    }
}

bool SdlRenderer::resizeOutput(int width, int height) {
    // The software renderer stays bound to its surface, so the output is the surface's top-left
    // part; what is drawn beyond it is never read.
    if (!m_surface || width <= 0 || height <= 0 || width > m_surface->w || height > m_surface->h) return false;
    m_outputWidth = width;
    m_outputHeight = height;
    return true;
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

SDL_Texture* SdlRenderer::upload(const std::uint8_t* rgba, int width, int height, int access) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, kFormat, access, width, height);
    if (!t) return nullptr;
    // A streaming texture is converted straight into its own pixels: no copy of every picture
    // passes through a buffer of its size on the way.
    void* pixels = nullptr;
    int pitch = 0;
    if (access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        SDL_ConvertPixels(width, height, kPictureFormat, rgba, width * 4, kFormat, pixels, pitch);
        SDL_UnlockTexture(t);
    } else {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        if (m_scratch.size() < bytes) m_scratch.resize(bytes);
        SDL_ConvertPixels(width, height, kPictureFormat, rgba, width * 4, kFormat, m_scratch.data(), width * 4);
        SDL_UpdateTexture(t, nullptr, m_scratch.data(), width * 4);
        // A large scratch buffer kept after a one-off upload would only hold memory.
        if (m_scratch.size() > (std::size_t{4} << 20)) {
            m_scratch.clear();
            m_scratch.shrink_to_fit();
        }
    }
    // Scaling in software by interpolation copies every drawing through temporary surfaces;
    // what stays on screen gets a well filtered baked copy instead.
    if (m_software) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Picture& picture) {
    if (picture.empty()) return nullptr;
    // The software renderer's streaming textures are its own surfaces, which the baked copies
    // read from; other renderers keep their textures where drawing wants them.
    SDL_Texture* t = upload(picture.rgba.data(), picture.width, picture.height, readableAccess());
    if (!t) {
        log::warn(std::string("Texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(m_registry, t, picture.width, picture.height, false);
    texture->content = m_registry->nextContent++;
    describe(picture, texture->opaque, texture->solid, texture->solidColor);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, kFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log::warn(std::string("Render target could not be made: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(m_registry, t, width, height, true);
    texture->content = m_registry->nextContent++;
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
    auto* t = static_cast<SdlTexture*>(target.get());
    if (t && !m_frameKeys.empty()) {
        // The window's frame may draw this target's own pixels, which are about to change: it is
        // drawn now, and the rest of it as it comes.
        bool used = false;
        for (const FrameSource& f : m_frameSources) used = used || (f.liveTarget && f.hold.get() == t);
        if (used) {
            flushWindow();
            dropFrame();
            m_shownValid = false;
        }
    }
    m_target = target;
    if (m_recording) record({.kind = RecordedCall::Kind::Target, .texture = t ? t->sdl() : nullptr});
    // Whatever is drawn from now on changes the target, so its straight copy is out of date.
    if (t) {
        t->straightStale = true;
        t->content = m_registry->nextContent++;
    }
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
    if (m_recording)
        record({.kind = RecordedCall::Kind::Clip,
                .rect = clip ? SDL_Rect{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)} : SDL_Rect{},
                .clipped = clip.has_value()});
    m_clip = clip;
    applyClip();
}

void SdlRenderer::clear(Color color) {
    // A target keeps premultiplied colour; the window is opaque and takes the colour as it is.
    float a = std::clamp(color.a, 0.0f, 1.0f);
    float k = m_target ? a : 1.0f;
    if (m_recording)
        record({.kind = RecordedCall::Kind::Clear,
                .color = {toByte(color.r * k), toByte(color.g * k), toByte(color.b * k), toByte(a)}});
    DrawKey key;
    key.kind = DrawKey::Kind::Clear;
    key.r = toByte(color.r * k);
    key.g = toByte(color.g * k);
    key.b = toByte(color.b * k);
    key.a = toByte(a);
    if (deferring()) {
        // A clear covers the whole window, so the frame starts over from here: what was noted
        // and not drawn yet would be covered anyway.
        dropFrame();
        for (SDL_Texture* t : m_registry->retired) SDL_DestroyTexture(t);
        m_registry->retired.clear();
        m_frameFromClear = true;
    }
    submit(key, nullptr, nullptr, false);
}

void SdlRenderer::setIncremental(bool on) {
    if (on == m_incremental) return;
    if (!on) {
        flushWindow();
        dropFrame();
    }
    m_incremental = on;
    m_shownValid = false;
}

RectI SdlRenderer::windowSurface() const {
    if (m_surface) return {0, 0, m_surface->w, m_surface->h};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {0, 0, w, h};
}

void SdlRenderer::dropFrame() {
    m_frameKeys.clear();
    m_frameSources.clear();
    m_executed = 0;
    m_frameFromClear = false;
}

void SdlRenderer::submit(DrawKey key, SDL_Texture* source, const SdlTexture* owner, bool liveTarget) {
    if (!deferring()) {
        run(key, source, nullptr);
        return;
    }
    if (m_frameKeys.empty()) m_frameSurface = windowSurface();
    key.exact = key.kind != DrawKey::Kind::Copy || (key.angle == 0 && key.flip == 0 && key.src.w == key.dst.w &&
                                                    key.src.h == key.dst.h);
    if (key.kind == DrawKey::Kind::Clear) {
        key.bounds = m_frameSurface;
    } else {
        RectI reach = reachOf(key);
        if (key.clipped && !intersect(reach, key.clip, reach)) return; // nothing of it shows
        if (!intersect(reach, m_frameSurface, reach)) return;
        key.bounds = reach;
    }
    key.seal();
    m_frameKeys.push_back(key);
    m_frameSources.push_back({source, owner ? owner->shared_from_this() : nullptr, liveTarget});
    if (m_frameKeys.size() > kMostFrameDrawings) {
        // Too many to compare: drawn as they come until the next clear.
        flushWindow();
        dropFrame();
        m_shownValid = false;
    }
}

void SdlRenderer::run(const DrawKey& k, SDL_Texture* source, const RectI* damage) {
    // The drawing's own clip, within the part of the window being drawn again.
    RectI clip{};
    bool clipped = k.clipped;
    if (clipped) clip = k.clip;
    if (damage) {
        if (!clipped) clip = *damage;
        else if (!intersect(clip, *damage, clip)) return;
        clipped = true;
    }
    auto setClipFor = [&] {
        if (!damage) return; // at once, SDL holds the clip already
        SDL_Rect r = toSdl(clip);
        SDL_RenderSetClipRect(m_renderer, &r);
    };
    switch (k.kind) {
    case DrawKey::Kind::Clear:
        SDL_SetRenderDrawColor(m_renderer, k.r, k.g, k.b, k.a);
        if (damage && !(*damage == m_frameSurface)) {
            SDL_Rect r = toSdl(*damage);
            SDL_RenderSetClipRect(m_renderer, &r);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(m_renderer, &r);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderClear(m_renderer);
        }
        return;
    case DrawKey::Kind::Fill: {
        setClipFor();
        SDL_Rect r = toSdl(k.dst);
        SDL_SetRenderDrawBlendMode(m_renderer, static_cast<SDL_BlendMode>(k.mode));
        SDL_SetRenderDrawColor(m_renderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRect(m_renderer, &r);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    case DrawKey::Kind::SurfaceFill: {
        RectI area = k.dst;
        if (damage && !intersect(area, *damage, area)) return;
        // Whatever SDL still holds must land first, so the drawing keeps its order.
        SDL_RenderFlush(m_renderer);
        blendFillArgb(static_cast<std::uint8_t*>(m_surface->pixels), m_surface->pitch, area, k.r, k.g, k.b, k.a);
        return;
    }
    case DrawKey::Kind::Copy: {
        if (!source) return;
        setClipFor();
        SDL_SetTextureBlendMode(source, static_cast<SDL_BlendMode>(k.mode));
        SDL_SetTextureColorMod(source, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(source, k.a);
        SDL_Rect src = toSdl(k.src), dst = toSdl(k.dst);
        if (k.angle != 0) {
            SDL_FRect fdst{k.fx, k.fy, k.fw, k.fh};
            SDL_RenderCopyExF(m_renderer, source, &src, &fdst, k.angle, nullptr, static_cast<SDL_RendererFlip>(k.flip));
        } else if (k.flip) {
            SDL_RenderCopyEx(m_renderer, source, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(k.flip));
        } else {
            SDL_RenderCopy(m_renderer, source, &src, &dst);
        }
        return;
    }
    }
}

void SdlRenderer::flushWindow() {
    if (m_executed >= m_frameKeys.size()) return;
    const bool elsewhere = m_target != nullptr;
    if (elsewhere) SDL_SetRenderTarget(m_renderer, nullptr);
    const RectI surface = windowSurface();
    ++m_stats.frames;
    if (!m_frameFromClear) {
        // Not from a clear, the frame cannot be drawn again in parts: what is new is drawn over
        // what is there, with its own clips, and the next frame is drawn whole.
        for (std::size_t i = m_executed; i < m_frameKeys.size(); ++i) {
            const DrawKey& k = m_frameKeys[i];
            SDL_Rect r = toSdl(k.clip);
            SDL_RenderSetClipRect(m_renderer, k.clipped ? &r : nullptr);
            run(k, m_frameSources[i].texture, nullptr);
        }
        m_shownValid = false;
        ++m_stats.wholeFrames;
        m_stats.lastPixels = static_cast<long long>(surface.w) * surface.h;
        dropFrame();
    } else {
        std::vector<RectI> damage;
        if (m_shownValid && m_shownSurface == surface && m_frameSurface == surface)
            damage = damageBetween(m_shown, m_frameKeys, surface);
        else
            damage.push_back(surface);
        m_stats.lastPixels = 0;
        for (const RectI& d : damage) m_stats.lastPixels += static_cast<long long>(d.w) * d.h;
        if (paintInBands(damage)) {
            ++m_stats.bandFrames;
        } else {
            for (const RectI& d : damage) {
                for (std::size_t i = 0; i < m_frameKeys.size(); ++i) {
                    const DrawKey& k = m_frameKeys[i];
                    RectI common;
                    if (k.kind == DrawKey::Kind::Clear || intersect(k.bounds, d, common))
                        run(k, m_frameSources[i].texture, &d);
                }
            }
        }
        if (damage.size() == 1 && damage.front() == surface) ++m_stats.wholeFrames;
        m_executed = m_frameKeys.size();
        m_shown = m_frameKeys;
        m_shownValid = true;
        m_shownSurface = surface;
        if (m_verify && m_surface) verifyFrame();
    }
    SDL_RenderFlush(m_renderer);
    if (elsewhere) SDL_SetRenderTarget(m_renderer, static_cast<SdlTexture&>(*m_target).sdl());
    applyClip();
}

int SdlRenderer::readableAccess() const {
    // The software renderer's streaming textures are its own surfaces, which the baked copies
    // and the threads drawing in bands read from; other renderers keep their textures where
    // drawing wants them.
    return m_software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

bool SdlRenderer::paintInBands(const std::vector<RectI>& damage) {
    if (!m_bands || !m_surface || m_surface->format->format != kFormat || !threads::mayBlock()) return false;
    long long pixels = 0;
    for (const RectI& d : damage) pixels += static_cast<long long>(d.w) * d.h;
    if (pixels < kBandsFrom) return false;
    // The drawings that land in the damage, in runs the bands give exactly as SDL does; between
    // two runs, a drawing only SDL's renderer may make (scaled, turned, mirrored, a live target,
    // a blended fill), drawn by it alone while the threads wait.
    struct Step {
        std::vector<BandDrawing> run;
        std::size_t alone = SIZE_MAX; // the drawing SDL's renderer makes after the run
    };
    std::vector<Step> steps(1);
    std::size_t alone = 0;
    std::unordered_map<SDL_Texture*, BandDrawing> sources;
    for (std::size_t i = 0; i < m_frameKeys.size(); ++i) {
        const DrawKey& k = m_frameKeys[i];
        bool lands = k.kind == DrawKey::Kind::Clear;
        for (std::size_t j = 0; j < damage.size() && !lands; ++j) {
            RectI common;
            lands = intersect(k.bounds, damage[j], common);
        }
        if (!lands) continue;
        bool banded = k.exact && !(k.kind == DrawKey::Kind::Fill && static_cast<SDL_BlendMode>(k.mode) != SDL_BLENDMODE_NONE);
        BandDrawing d;
        d.key = &k;
        if (banded && k.kind == DrawKey::Kind::Copy) {
            SDL_Texture* t = m_frameSources[i].texture;
            if (!t) continue;
            auto it = sources.find(t);
            if (it == sources.end()) {
                BandDrawing s;
                void* px = nullptr;
                Uint32 format = 0;
                int access = 0;
                if (SDL_QueryTexture(t, &format, &access, &s.width, &s.height) == 0 && format == kFormat &&
                    access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, nullptr, &px, &s.pitch) == 0) {
                    SDL_UnlockTexture(t);
                    s.pixels = px;
                }
                it = sources.emplace(t, s).first;
            }
            banded = it->second.pixels != nullptr;
            d.pixels = it->second.pixels;
            d.pitch = it->second.pitch;
            d.width = it->second.width;
            d.height = it->second.height;
        }
        if (banded) {
            steps.back().run.push_back(d);
        } else {
            // Past a few, the waits cost more than the threads save.
            if (++alone > kMostAlone) return false;
            steps.back().alone = i;
            steps.emplace_back();
        }
    }
    if (!m_painter) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const int helpers = static_cast<int>(std::min(kMostPainters, cores)) - 1;
        if (helpers <= 0) {
            m_bands = false;
            return false;
        }
        m_painter = std::make_unique<BandPainter>(helpers);
    }
    SDL_RenderFlush(m_renderer);
    for (const Step& step : steps) {
        if (!step.run.empty()) m_painter->paint(m_surface, damage, step.run);
        if (step.alone == SIZE_MAX) continue;
        const DrawKey& k = m_frameKeys[step.alone];
        for (const RectI& d : damage) {
            RectI common;
            if (intersect(k.bounds, d, common)) run(k, m_frameSources[step.alone].texture, &d);
        }
        SDL_RenderFlush(m_renderer);
    }
    return true;
}

void SdlRenderer::verifyFrame() {
    SDL_RenderFlush(m_renderer);
    const std::size_t bytes = static_cast<std::size_t>(m_surface->pitch) * m_surface->h;
    const auto* px = static_cast<const std::uint8_t*>(m_surface->pixels);
    m_verifyPixels.assign(px, px + bytes);
    for (std::size_t i = 0; i < m_frameKeys.size(); ++i) {
        const DrawKey& k = m_frameKeys[i];
        SDL_Rect r = toSdl(k.clip);
        SDL_RenderSetClipRect(m_renderer, k.clipped ? &r : nullptr);
        run(k, m_frameSources[i].texture, nullptr);
    }
    SDL_RenderFlush(m_renderer);
    ++m_stats.verified;
    int x0 = m_surface->w, y0 = m_surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < m_surface->h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * m_surface->pitch;
        if (std::memcmp(px + row, m_verifyPixels.data() + row, static_cast<std::size_t>(m_surface->w) * 4) == 0)
            continue;
        for (int x = 0; x < m_surface->w; ++x)
            if (std::memcmp(px + row + x * 4, m_verifyPixels.data() + row + x * 4, 4) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 >= 0) {
        ++m_stats.mismatches;
        m_stats.lastMismatch = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
}

bool SdlRenderer::refreshStraightCopy(SdlTexture& texture) {
    if (!texture.straightStale && texture.straightCopy) return true;
    SDL_SetRenderTarget(m_renderer, texture.sdl());
    // The target's pixels pass through pool memory on their way to the copy.
    const int w = texture.width(), h = texture.height();
    PoolVector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    SDL_RenderReadPixels(m_renderer, nullptr, kPictureFormat, pixels.data(), w * 4);
    SDL_SetRenderTarget(m_renderer, m_target ? static_cast<SdlTexture&>(*m_target).sdl() : nullptr);
    applyClip();
    unpremultiply(pixels.data(), pixels.size() / 4);

    m_registry->retire(texture.straightCopy);
    texture.straightCopy = upload(pixels.data(), w, h, readableAccess());
    texture.straightContent = m_registry->nextContent++;
    texture.straightStale = false;
    return texture.straightCopy != nullptr;
}

const SdlTexture::Variant* SdlRenderer::variantFor(SdlTexture& texture, const SdlTexture::VariantKey& key) {
    if (key.w > kMaxVariantSide || key.h > kMaxVariantSide) return nullptr;
    auto it = std::find_if(texture.variants.begin(), texture.variants.end(),
                           [&](const SdlTexture::Variant& v) { return v.key == key; });
    if (it == texture.variants.end()) {
        if (texture.variants.size() >= kMaxVariants) {
            auto oldest = std::min_element(texture.variants.begin(), texture.variants.end(),
                                           [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; });
            m_registry->retire(oldest->texture);
            texture.variants.erase(oldest);
        }
        texture.variants.push_back({key, nullptr, m_frame, 0});
        it = texture.variants.end() - 1;
    }
    SdlTexture::Variant& v = *it;
    if (v.texture) {
        v.lastFrame = m_frame;
        return &v;
    }
    // Baked on the second drawing, in this frame or the one after; a way of drawing that changes
    // every frame never repeats and stays direct.
    if (v.lastFrame + 1 < m_frame) v.uses = 0;
    v.lastFrame = m_frame;
    if (++v.uses < 2) return nullptr;

    // The part and the bake go through the renderer's own buffers, kept from bake to bake.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.sdl(), &key.src, &pixels, &pitch) != 0) return nullptr;
    const std::size_t partBytes = static_cast<std::size_t>(key.src.w) * key.src.h * 4;
    if (m_bakePart.size() < partBytes) m_bakePart.resize(partBytes);
    SDL_ConvertPixels(key.src.w, key.src.h, kFormat, pixels, pitch, kPictureFormat, m_bakePart.data(), key.src.w * 4);
    SDL_UnlockTexture(texture.sdl());

    BakeRequest q;
    q.src = {0, 0, key.src.w, key.src.h};
    q.width = key.w;
    q.height = key.h;
    q.r = key.r;
    q.g = key.g;
    q.b = key.b;
    q.flipX = key.flipX;
    q.flipY = key.flipY;
    const std::size_t bakedBytes = static_cast<std::size_t>(key.w) * key.h * 4;
    if (m_baked.size() < bakedBytes) m_baked.resize(bakedBytes);
    const bool made = bakeInto(m_bakePart.data(), key.src.w * 4, q, m_bakeScratch, m_baked.data(), key.w * 4);
    m_bakeScratch.trim(kKeptBakeScratch);
    if (!made) return nullptr;
    // The middle of a nine-slice is often one colour, and a filled rectangle is the cheapest
    // drawing there is.
    describe(m_baked.data(), bakedBytes, v.opaque, v.solid, v.solidColor);
    v.texture = upload(m_baked.data(), key.w, key.h, readableAccess());
    v.content = m_registry->nextContent++;
    auto keep = [](PoolVector<std::uint8_t>& buffer) {
        if (buffer.capacity() <= kKeptBakeScratch / 2) return;
        buffer.clear();
        buffer.shrink_to_fit();
    };
    keep(m_bakePart);
    keep(m_baked);
    return v.texture ? &v : nullptr;
}

bool SdlRenderer::blendsOnSurface() const {
    return m_software && m_surface && !m_target && m_surface->format->format == kFormat;
}

bool SdlRenderer::fillSurface(const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    // The surface is written as plain memory, which a surface that must be locked is not.
    if (SDL_MUSTLOCK(m_surface)) return false;
    RectI area{r.x, r.y, r.w, r.h};
    if (!intersect(area, {0, 0, m_surface->w, m_surface->h}, area)) return true;
    if (m_clip && !intersect(area, *m_clip, area)) return true;
    DrawKey key;
    key.kind = DrawKey::Kind::SurfaceFill;
    key.dst = area;
    key.r = red;
    key.g = green;
    key.b = blue;
    key.a = alpha;
    key.clipped = m_clip.has_value();
    if (m_clip) key.clip = *m_clip;
    submit(key, nullptr, nullptr, false);
    return true;
}

void SdlRenderer::fillSnapped(const SDL_Rect& r, Color color, Blend blend) {
    if (r.w <= 0 || r.h <= 0) return;
    Color c{std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f),
            std::clamp(color.a, 0.0f, 1.0f)};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (blend) {
    case Blend::Alpha:
        if (c.a <= 0) return;
        // Opaque colour replaces what is there, which SDL fills far faster than it blends.
        if (c.a >= 1) mode = SDL_BLENDMODE_NONE;
        break;
    case Blend::Additive:
        mode = SDL_BLENDMODE_ADD;
        break;
    case Blend::None:
        mode = SDL_BLENDMODE_NONE;
        if (m_target) c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; // a target keeps premultiplied colour
        break;
    }
    if (mode == SDL_BLENDMODE_BLEND && blendsOnSurface() &&
        fillSurface(r, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)))
        return;
    DrawKey key;
    key.kind = DrawKey::Kind::Fill;
    key.mode = static_cast<std::uint32_t>(mode);
    key.dst = {r.x, r.y, r.w, r.h};
    key.r = toByte(c.r);
    key.g = toByte(c.g);
    key.b = toByte(c.b);
    key.a = toByte(c.a);
    key.clipped = m_clip.has_value();
    if (m_clip) key.clip = *m_clip;
    submit(key, nullptr, nullptr, false);
}

void SdlRenderer::draw(const Texture& texture, const DrawParams& params) {
    auto& tex = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
    if (!tex.sdl() || params.dst.empty()) return;
    if (m_target.get() == &tex) return; // a target cannot be drawn into itself

    Color tint{std::clamp(params.tint.r, 0.0f, 1.0f), std::clamp(params.tint.g, 0.0f, 1.0f),
               std::clamp(params.tint.b, 0.0f, 1.0f), std::clamp(params.tint.a, 0.0f, 1.0f)};
    if (tint.a <= 0 && params.blend != Blend::None) return;
    const bool rotated = params.angleDegrees != 0;
    SDL_Rect dst = snap(params.dst);
    if (!rotated && (dst.w <= 0 || dst.h <= 0)) return;
    if (m_recording) {
        RecordedCall call{.kind = RecordedCall::Kind::Copy, .texture = tex.sdl()};
        call.rect = params.src.empty() ? SDL_Rect{0, 0, tex.width(), tex.height()}
                                       : SDL_Rect{static_cast<int>(std::lround(params.src.x)),
                                                  static_cast<int>(std::lround(params.src.y)),
                                                  static_cast<int>(std::lround(params.src.w)),
                                                  static_cast<int>(std::lround(params.src.h))};
        call.dst = {params.dst.x, params.dst.y, params.dst.w, params.dst.h};
        call.color = {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)};
        call.blend = straightMode(params.blend);
        call.angle = params.angleDegrees;
        call.flip = static_cast<SDL_RendererFlip>((params.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (params.flipY ? SDL_FLIP_VERTICAL : 0));
        record(call);
    }
    if (tex.solid && !rotated) {
        fillSnapped(dst, tex.solidColor * tint, params.blend);
        return;
    }

    SDL_Rect src{0, 0, tex.width(), tex.height()};
    if (!params.src.empty()) {
        int x0 = std::clamp(static_cast<int>(std::lround(params.src.x)), 0, tex.width());
        int y0 = std::clamp(static_cast<int>(std::lround(params.src.y)), 0, tex.height());
        int x1 = std::clamp(static_cast<int>(std::lround(params.src.x + params.src.w)), 0, tex.width());
        int y1 = std::clamp(static_cast<int>(std::lround(params.src.y + params.src.h)), 0, tex.height());
        src = {x0, y0, x1 - x0, y1 - y0};
        if (src.w <= 0 || src.h <= 0) return;
    }

    SDL_Texture* source = tex.sdl();
    std::uint64_t content = tex.content;
    bool liveTarget = tex.isTarget();
    SDL_BlendMode mode = straightMode(params.blend);
    float colorScale = 1.0f;
    bool flipX = params.flipX, flipY = params.flipY;

    if (tex.isTarget() && params.blend != Blend::None) {
        if (m_premultipliedBlend) {
            mode = params.blend == Blend::Additive ? premultipliedAdd() : premultipliedOver();
            colorScale = tint.a; // premultiplied colour fades with alpha too
        } else if (refreshStraightCopy(tex)) {
            source = tex.straightCopy;
            content = tex.straightContent;
            liveTarget = false;
        }
    } else if (!tex.isTarget() && params.blend == Blend::None && m_target && !rotated) {
        // Replacing target pixels with a straight picture: clear the spot, then blend over it,
        // which leaves the premultiplied form the target keeps.
        fillSnapped(dst, Color::clear(), Blend::None);
        mode = SDL_BLENDMODE_BLEND;
    }

    bool opaque = tex.opaque;
    if (m_software && !tex.isTarget() && !rotated) {
        Uint8 r = toByte(tint.r), g = toByte(tint.g), b = toByte(tint.b);
        if (r != 255 || g != 255 || b != 255 || flipX || flipY || src.w != dst.w || src.h != dst.h) {
            if (const auto* baked = variantFor(tex, {src, dst.w, dst.h, r, g, b, flipX, flipY})) {
                if (baked->solid && params.blend != Blend::None) {
                    fillSnapped(dst, baked->solidColor.withAlpha(baked->solidColor.a * tint.a), params.blend);
                    return;
                }
                source = baked->texture;
                content = baked->content;
                src = {0, 0, dst.w, dst.h};
                tint.r = tint.g = tint.b = 1;
                flipX = flipY = false;
                opaque = baked->opaque;
            }
        }
    }
    // An opaque picture at full strength covers what is under it: a copy, not a blend.
    if (mode == SDL_BLENDMODE_BLEND && opaque && tint.a >= 1 && !rotated) mode = SDL_BLENDMODE_NONE;

    DrawKey key;
    key.kind = DrawKey::Kind::Copy;
    key.mode = static_cast<std::uint32_t>(mode);
    key.r = toByte(tint.r * colorScale);
    key.g = toByte(tint.g * colorScale);
    key.b = toByte(tint.b * colorScale);
    key.a = toByte(tint.a);
    key.flip = static_cast<std::uint8_t>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    key.source = content;
    key.src = {src.x, src.y, src.w, src.h};
    key.dst = {dst.x, dst.y, dst.w, dst.h};
    if (rotated) {
        key.angle = params.angleDegrees;
        key.fx = params.dst.x;
        key.fy = params.dst.y;
        key.fw = params.dst.w;
        key.fh = params.dst.h;
    }
    key.clipped = m_clip.has_value();
    if (m_clip) key.clip = *m_clip;
    submit(key, source, &tex, liveTarget && source == tex.sdl());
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
    if (m_recording)
        record({.kind = RecordedCall::Kind::Fill,
                .dst = {rect.x, rect.y, rect.w, rect.h},
                .color = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}});
    // Ordinary blending onto a premultiplied target gives the premultiplied result as it is.
    fillSnapped(snap(rect), color, Blend::Alpha);
}

Picture SdlRenderer::readPixels(const RectI& rect) {
    if (rect.empty()) return {};
    // The window shows what was drawn so far, as if every drawing had been carried out.
    if (!m_target) flushWindow();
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

    // Read through pool memory: a capture of a save or of a GIF frame is made again and again.
    PoolVector<std::uint8_t> buf(static_cast<std::size_t>(inside.w) * inside.h * 4);
    SDL_Rect r{inside.x, inside.y, inside.w, inside.h};
    if (SDL_RenderReadPixels(m_renderer, &r, kPictureFormat, buf.data(), inside.w * 4) != 0) {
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

void SdlRenderer::sweepVariants() {
    if (m_frame < kVariantLifetime) return;
    for (SdlTexture* t : m_registry->live)
        if (!t->variants.empty()) t->dropVariants(m_frame - kVariantLifetime, true);
}

void SdlRenderer::present() {
    flushWindow();
    ++m_frame;
    if (m_frame % kSweepEvery == 0) sweepVariants();
    if (m_surface) {
        // Nothing is shown off-screen, but queued drawing must still reach the surface.
        SDL_RenderFlush(m_renderer);
        return;
    }
    SDL_RenderPresent(m_renderer);
}

} // namespace bb::platform::sdl
