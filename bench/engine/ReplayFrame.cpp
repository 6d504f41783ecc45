/*
 * Issues the recorded calls one by one in their order, which matters because the target and clip
 * set by one entry stay in force for the drawing entries after it.
 */
#include "ReplayFrame.h"

namespace bench {

void replayFrame(SDL_Renderer* renderer, const std::vector<bb::platform::sdl::RecordedCall>& calls) {
    using Kind = bb::platform::sdl::RecordedCall::Kind;
    for (const auto& c : calls) {
        switch (c.kind) {
        case Kind::Target:
            SDL_SetRenderTarget(renderer, c.texture);
            // A clip lasts only until the next Clip or Target entry.
            SDL_RenderSetClipRect(renderer, nullptr);
            break;
        case Kind::Clip:
            SDL_RenderSetClipRect(renderer, c.clipped ? &c.rect : nullptr);
            break;
        case Kind::Clear:
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(renderer);
            break;
        case Kind::Copy:
            // Blend mode and mods stay on the texture, so each copy sets them again, or it would
            // take the previous copy's tint.
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            // The null centre turns the picture about the middle of c.dst.
            SDL_RenderCopyExF(renderer, c.texture, &c.rect, &c.dst, c.angle, nullptr, c.flip);
            break;
        case Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer, &c.dst);
            break;
        }
    }
    // SDL may still hold batched commands here; the flush runs them.
    SDL_RenderFlush(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

} // namespace bench
