#include "platform/sdl/BandPainter.h"

#include "platform/sdl/PixelFill.h"

#include <algorithm>
#include <unordered_map>

namespace bb::platform::sdl {

BandPainter::BandPainter(int helpers) {
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this] { work(); });
}

BandPainter::~BandPainter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void BandPainter::work() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit) return;
            seen = m_round;
        }
        paintBands();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
        }
        m_done.notify_all();
    }
}

void BandPainter::paint(SDL_Surface* surface, const std::vector<RectI>& areas, const std::vector<BandDrawing>& drawings) {
    m_surface = surface;
    m_areas = &areas;
    m_drawings = &drawings;
    // Several bands per thread, taken in turn, so that a thread on a crowded band does not hold
    // the others up.
    const int parts = static_cast<int>(m_threads.size() + 1) * 4;
    m_bandHeight = std::max(8, (surface->h + parts - 1) / parts);
    m_bands = (surface->h + m_bandHeight - 1) / m_bandHeight;
    m_nextBand = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busy = static_cast<int>(m_threads.size());
        ++m_round;
    }
    m_wake.notify_all();
    paintBands();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
}

void BandPainter::paintBands() {
    for (int b = m_nextBand++; b < m_bands; b = m_nextBand++)
        paintBand({0, b * m_bandHeight, m_surface->w, std::min(m_bandHeight, m_surface->h - b * m_bandHeight)});
}

void BandPainter::paintBand(const RectI& band) {
    // A surface of its own over the same pixels: a blit keeps its clip and its mapping in the
    // surfaces it joins, so each thread draws through its own.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(m_surface->pixels, m_surface->w, m_surface->h, 32,
                                                          m_surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return;
    std::unordered_map<const void*, SDL_Surface*> sources;
    auto sourceOf = [&](const BandDrawing& d) -> SDL_Surface* {
        auto it = sources.find(d.pixels);
        if (it != sources.end()) return it->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(d.pixels), d.width, d.height, 32, d.pitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
        sources.emplace(d.pixels, s);
        return s;
    };
    for (const RectI& area : *m_areas) {
        RectI part;
        if (!intersectRects(area, band, part)) continue;
        for (const BandDrawing& d : *m_drawings) {
            const DrawKey& k = *d.key;
            RectI clip = part;
            if (k.kind != DrawKey::Kind::Clear) {
                if (!intersectRects(k.bounds, part, clip)) continue;
                clip = part;
                if (k.clipped && !intersectRects(clip, k.clip, clip)) continue;
            }
            SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
            SDL_SetClipRect(dst, &c);
            switch (k.kind) {
            case DrawKey::Kind::Clear:
                SDL_FillRect(dst, &c, SDL_MapRGBA(dst->format, k.r, k.g, k.b, k.a));
                break;
            case DrawKey::Kind::Fill: {
                // Only opaque fills come here (see paint); they replace what is there.
                SDL_Rect r{k.dst.x, k.dst.y, k.dst.w, k.dst.h};
                SDL_FillRect(dst, &r, SDL_MapRGBA(dst->format, k.r, k.g, k.b, k.a));
                break;
            }
            case DrawKey::Kind::SurfaceFill: {
                RectI r;
                if (intersectRects(k.dst, clip, r))
                    blendFillArgb(static_cast<std::uint8_t*>(dst->pixels), dst->pitch, r, k.r, k.g, k.b, k.a);
                break;
            }
            case DrawKey::Kind::Copy: {
                SDL_Surface* s = sourceOf(d);
                if (!s) break;
                // As the software renderer readies a texture for its copy.
                SDL_SetSurfaceColorMod(s, k.r, k.g, k.b);
                SDL_SetSurfaceAlphaMod(s, k.a);
                SDL_SetSurfaceBlendMode(s, static_cast<SDL_BlendMode>(k.mode));
                SDL_Rect sr{k.src.x, k.src.y, k.src.w, k.src.h}, dr{k.dst.x, k.dst.y, k.dst.w, k.dst.h};
                SDL_BlitSurface(s, &sr, dst, &dr);
                break;
            }
            }
        }
    }
    for (auto& [pixels, s] : sources) SDL_FreeSurface(s);
    SDL_FreeSurface(dst);
}

} // namespace bb::platform::sdl
