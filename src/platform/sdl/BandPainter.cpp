/*
 * Splits a frame into horizontal bands and paints them on the calling thread and its helpers
 * together. paint stores the round's surface, areas and drawings in members, raises m_round under
 * the mutex to wake the helpers, then works beside them. Threads claim bands from one atomic
 * counter and draw each through their own Painter, whose SDL surfaces are not shared. paint
 * returns once m_busy falls to zero, so the caller's vectors need to live just that long, and two
 * calls must not overlap.
 */
#include "platform/sdl/BandPainter.h"

#include "platform/sdl/PixelFill.h"

#include <algorithm>
#include <unordered_map>

namespace bb::platform::sdl {

namespace {

// Past this many sources a thread's surfaces are made again from nothing.
constexpr std::size_t kMostSources = 4096;

} // namespace

// SDL does not own pixels handed to a surface made "From" them, so freeing these surfaces leaves
// the window's and the textures' memory alone.
BandPainter::Painter::~Painter() {
    for (auto& [pixels, s] : sources) SDL_FreeSurface(s);
    if (window) SDL_FreeSurface(window);
}

SDL_Surface* BandPainter::Painter::windowOver(SDL_Surface* surface) {
    if (window && (window->pixels != surface->pixels || window->w != surface->w || window->h != surface->h ||
                   window->pitch != surface->pitch)) {
        // Every source's mapping names the old one.
        for (auto& [pixels, s] : sources) SDL_FreeSurface(s);
        sources.clear();
        SDL_FreeSurface(window);
        window = nullptr;
    }
    if (!window)
        window = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                    SDL_PIXELFORMAT_ARGB8888);
    return window;
}

SDL_Surface* BandPainter::Painter::sourceFor(const BandDrawing& d) {
    auto it = sources.find(d.pixels);
    if (it != sources.end()) {
        SDL_Surface* s = it->second;
        // The address alone is not enough: memory reused for a picture of another size or pitch
        // would be read with the wrong row layout, so the old surface is replaced.
        if (s->w == d.width && s->h == d.height && s->pitch == d.pitch) return s;
        SDL_FreeSurface(s);
        sources.erase(it);
    }
    if (sources.size() >= kMostSources) {
        for (auto& [pixels, s] : sources) SDL_FreeSurface(s);
        sources.clear();
    }
    // The cast only satisfies SDL's signature; these surfaces serve as blit sources and are not
    // written through.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(d.pixels), d.width, d.height, 32, d.pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    // A failed creation is not remembered, so the next drawing of these pixels tries again.
    if (s) sources.emplace(d.pixels, s);
    return s;
}

// The painters are all made before the first thread starts and the vector is not resized later, so
// the reference each helper takes in work stays valid.
BandPainter::BandPainter(int helpers) : m_painters(static_cast<std::size_t>(helpers) + 1) {
    for (int i = 0; i < helpers; ++i) m_threads.emplace_back([this, i] { work(i + 1); });
}

BandPainter::~BandPainter() {
    {
        // Setting the flag under the lock keeps a helper from testing it, finding it false and
        // then sleeping through the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void BandPainter::work(int index) {
    Painter& painter = m_painters[static_cast<std::size_t>(index)];
    // Starts equal to the initial m_round. A helper that first gets the lock after paint has begun
    // round 1 still sees 1 != 0 and joins in, which matters because m_busy already counts it.
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_round != seen; });
            if (m_quit) return;
            seen = m_round;
        }
        paintBands(painter);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Counting down under the mutex also makes this helper's pixels visible to the caller
            // when it reads m_busy.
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
    // Rounded up, with at least 8 rows. With 3 helpers and 1080 rows, parts is 16, the band height
    // 68 and the count 16; the last band starts at row 1020 and has 60 rows.
    m_bandHeight = std::max(8, (surface->h + parts - 1) / parts);
    m_bands = (surface->h + m_bandHeight - 1) / m_bandHeight;
    // The counter and the fields above are written without the lock. No helper reads them now,
    // since the previous paint waited for m_busy to reach zero, and raising m_round under the lock
    // publishes them.
    m_nextBand = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busy = static_cast<int>(m_threads.size());
        ++m_round;
    }
    m_wake.notify_all();
    // With no helpers this call paints every band and the wait below ends at once.
    paintBands(m_painters.front());
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
}

void BandPainter::paintBands(Painter& painter) {
    // The atomic increment gives a band to one thread only. The counter runs past m_bands, as each
    // thread takes one number too many before it stops.
    for (int b = m_nextBand++; b < m_bands; b = m_nextBand++)
        paintBand(painter,
                  {0, b * m_bandHeight, m_surface->w, std::min(m_bandHeight, m_surface->h - b * m_bandHeight)});
}

void BandPainter::paintBand(Painter& painter, const RectI& band) {
    // A surface of its own over the same pixels: a blit keeps its clip and its mapping in the
    // surfaces it joins, so each thread draws through its own.
    SDL_Surface* dst = painter.windowOver(m_surface);
    if (!dst) return;
    // The whole list is drawn for one area before the next begins. Where areas overlap, pixels get
    // the list twice, so a Clear at its front is what keeps blended drawings from adding up.
    for (const RectI& area : *m_areas) {
        RectI part;
        if (!intersectRects(area, band, part)) continue;
        for (const BandDrawing& d : *m_drawings) {
            const DrawKey& k = *d.key;
            RectI clip = part;
            if (k.kind != DrawKey::Kind::Clear) {
                if (!intersectRects(k.bounds, part, clip)) continue;
                // The bounds serve only to skip drawings that miss this part; the clip itself is
                // the part, narrowed by the drawing's own clip if it has one.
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
                // This fill writes straight to memory and knows nothing of SDL's clip rectangle,
                // so it is cut to the clip by hand.
                RectI r;
                if (intersectRects(k.dst, clip, r))
                    blendFillArgb(static_cast<std::uint8_t*>(dst->pixels), dst->pitch, r, k.r, k.g, k.b, k.a);
                break;
            }
            case DrawKey::Kind::Copy: {
                // Drawings of the same pixels share this surface, so colour, alpha and blend mode
                // are set before each blit, or the previous drawing's would carry over.
                SDL_Surface* s = painter.sourceFor(d);
                if (!s) break;
                // As the software renderer readies a texture for its copy.
                SDL_SetSurfaceColorMod(s, k.r, k.g, k.b);
                SDL_SetSurfaceAlphaMod(s, k.a);
                SDL_SetSurfaceBlendMode(s, static_cast<SDL_BlendMode>(k.mode));
                // Local copies, because SDL writes the clipped result back into the destination
                // rectangle.
                SDL_Rect sr{k.src.x, k.src.y, k.src.w, k.src.h}, dr{k.dst.x, k.dst.y, k.dst.w, k.dst.h};
                SDL_BlitSurface(s, &sr, dst, &dr);
                break;
            }
            }
        }
    }
}

} // namespace bb::platform::sdl
