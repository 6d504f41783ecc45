#pragma once
// The window's frame drawn again over large areas by several threads at once, each over its own
// bands of rows. Each band is drawn by SDL's own surface blits and fills, the ones the software
// renderer makes for the same drawings, so the pixels are the same as the renderer's to the bit;
// only drawings that land pixel for pixel (copies at their own size, fills, clears) are taken,
// since those give the same pixels however the rows are cut (the others are drawn by the
// renderer, one thread, whole).
#include "base/Geometry.h"
#include "platform/sdl/FrameDamage.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace bb::platform::sdl {

/// One drawing with the pixels it copies (null for a fill or a clear).
struct BandDrawing {
    const DrawKey* key = nullptr;
    const void* pixels = nullptr; // ARGB8888 rows `pitch` bytes apart
    int pitch = 0, width = 0, height = 0;
};

class BandPainter {
public:
    /// `helpers` threads beside the calling one.
    explicit BandPainter(int helpers);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    /// Draws `drawings` in order into `surface` (ARGB8888), inside each of `areas` only, and
    /// returns once every band is done. Only pixel-for-pixel drawings may be given (DrawKey::exact),
    /// and fills only without blending (SDL's blended fill has no surface function to call).
    void paint(SDL_Surface* surface, const std::vector<RectI>& areas, const std::vector<BandDrawing>& drawings);

private:
    /// What one thread draws through: surfaces of its own over the window's pixels and over each
    /// source's, kept from frame to frame, since making them and their blit mappings costs more
    /// than many a small copy. A surface only points at pixels, so one over pixels that another
    /// texture took over later still reads them right.
    struct Painter {
        SDL_Surface* window = nullptr;
        std::unordered_map<const void*, SDL_Surface*> sources;
        ~Painter();
        SDL_Surface* windowOver(SDL_Surface* surface);
        SDL_Surface* sourceFor(const BandDrawing& d);
    };
    void work(int index);
    void paintBands(Painter& painter);
    void paintBand(Painter& painter, const RectI& band);

    std::vector<Painter> m_painters; // one per thread, the calling one first
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::uint64_t m_round = 0;
    int m_busy = 0;
    bool m_quit = false;

    // The round being painted.
    SDL_Surface* m_surface = nullptr;
    const std::vector<RectI>* m_areas = nullptr;
    const std::vector<BandDrawing>* m_drawings = nullptr;
    int m_bandHeight = 0, m_bands = 0;
    std::atomic<int> m_nextBand{0};
};

} // namespace bb::platform::sdl
