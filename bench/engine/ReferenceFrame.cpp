/*
 * Builds a fixed list of textured rectangles once and replays it into an in-memory surface on
 * every draw. The constructor makes the surface, renderer and font, then the textures, and appends
 * to the list in drawing order, background first. It returns at the first step that fails, which
 * leaves the list short, and ok() recognises a complete build by the list's length. draw() checks
 * nothing itself, so ok() has to be asked first.
 */
#include "ReferenceFrame.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Sprites only borrow their textures: 40 of them share large and 300 share small. Each texture is
// listed once in owned, so it is destroyed once.
struct ReferenceFrame::State {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    bool ttf = false;
    SDL_Texture* background = nullptr;
    SDL_Texture* large = nullptr;
    SDL_Texture* small = nullptr;
    struct Sprite {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    std::vector<Sprite> sprites;
    std::vector<SDL_Texture*> owned;

    // The order matters: destroying a renderer also frees its textures, so they go before it, and
    // the surface it draws into goes after it. The font must be closed before TTF_Quit.
    ~State() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (font) TTF_CloseFont(font);
        if (ttf) TTF_Quit();
    }

    // Null is passed through unrecorded, so callers can test the result for failure.
    SDL_Texture* keep(SDL_Texture* t) {
        if (t) owned.push_back(t);
        return t;
    }

    // A picture drawn by a function of its pixel position, straight alpha, as a PNG would give.
    template <class F>
    SDL_Texture* picture(int w, int h, F pixel) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes and may exceed w * 4, so the row address is worked out on
            // bytes before the cast.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        return keep(t);
    }
};

namespace {

// Each channel must lie in 0 to 255, or it spills into its neighbour. For example, (255, 230, 120,
// 60) packs to 0xFFE6783C.
Uint32 argb(int a, int r, int g, int b) {
    return (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) |
           static_cast<Uint32>(b);
}

// A disc with a soft rim, transparent around it: the shape of most sprites.
Uint32 disc(int x, int y, int side, int r, int g, int b) {
    float c = (side - 1) / 2.0f;
    float d = std::hypot(x - c, y - c) / c;
    // d is 0 at the centre and 1 at the middle of each edge. Alpha stays full up to d = 0.875 and
    // falls to 0 at d = 1, a rim of about 19 pixels for a side of 300.
    float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
    return argb(static_cast<int>(a * 255), r, (g + x) % 256, (b + y) % 256);
}

} // namespace

ReferenceFrame::ReferenceFrame(int width, int height) : m(std::make_unique<State>()) {
    m->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m->surface) return;
    m->renderer = SDL_CreateSoftwareRenderer(m->surface);
    if (!m->renderer) return;
    // Remembered so that the destructor calls TTF_Quit only after a successful start.
    m->ttf = TTF_Init() == 0;
    const char* fonts[] = {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                           "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
    // The first font that opens is kept; the second is tried only when the first fails.
    for (const char* f : fonts)
        if (m->ttf && !m->font) m->font = TTF_OpenFont(f, 44);
    if (!m->font) {
        std::fprintf(stderr, "reference frame: no font (%s)\n", TTF_GetError());
        return;
    }

    m->background = m->picture(width, height, [&](int x, int y) {
        // The integer divisions keep red within 40 to 159 and green within 90 to 189, so no
        // channel overflows.
        return argb(255, 40 + y * 120 / height, 90 + x * 100 / width, 160);
    });
    SDL_SetTextureBlendMode(m->background, SDL_BLENDMODE_NONE); // opaque: copied, not blended
    m->large = m->picture(300, 300, [](int x, int y) { return disc(x, y, 300, 230, 120, 60); });
    m->small = m->picture(64, 64, [](int x, int y) { return disc(x, y, 64, 250, 220, 40); });
    if (!m->background || !m->large || !m->small) return;
    SDL_SetTextureBlendMode(m->large, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(m->small, SDL_BLENDMODE_BLEND);

    unsigned seed = 4242;
    auto rnd = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo));
    };
    m->sprites.push_back({m->background, {0, 0, width, height}});
    // Large sprites may hang over an edge by up to 60 pixels, while the small ones below stay
    // wholly inside.
    for (int i = 0; i < 40; ++i) m->sprites.push_back({m->large, {rnd(-60, width - 240), rnd(-60, height - 240), 300, 300}});
    for (int i = 0; i < 300; ++i) m->sprites.push_back({m->small, {rnd(0, width - 64), rnd(0, height - 64), 64, 64}});
    // Texts are rasterised once, as any app that keeps its labels does.
    const char* words[] = {"Settings", "Tutorial", "More apps", "Leave", "Colour", "Hair", "Eyes", "Mouth",
                           "Hat", "Glasses", "Next", "Back", "1 / 7", "Music", "Sounds"};
    for (int i = 0; i < 30; ++i) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(m->font, words[i % 15], white);
        if (!s) return;
        SDL_Texture* t = m->keep(SDL_CreateTextureFromSurface(m->renderer, s));
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, 60, 40, 20); // the colour of a label, applied as a tint
        // rnd divides by the size of its range, so the frame must be wider and taller than every
        // text.
        m->sprites.push_back({t, {rnd(0, width - w), rnd(0, height - h), w, h}});
    }
}

ReferenceFrame::~ReferenceFrame() = default;

// 371 entries in all; a build that stopped early has fewer.
bool ReferenceFrame::ok() const { return m->renderer && m->font && m->sprites.size() == 1 + 40 + 300 + 30; }

int ReferenceFrame::drawCalls() const { return static_cast<int>(m->sprites.size()); }

void ReferenceFrame::draw() {
    SDL_SetRenderDrawColor(m->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m->renderer);
    for (const auto& s : m->sprites) SDL_RenderCopy(m->renderer, s.texture, nullptr, &s.dst);
    // SDL may queue the copies, and without the flush their cost could fall outside the caller's
    // timing of this call.
    SDL_RenderFlush(m->renderer);
}

} // namespace bench
