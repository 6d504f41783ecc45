#pragma once
// The yardstick of the editor's frames: the same frame drawn with nothing but SDL calls. The
// renderer records the calls of one real frame (platform/sdl/SdlRenderer.h, RecordedCall), with
// the textures as the app uploaded them, and a plain SDL program's loop replays them on the same
// SDL renderer: SDL_SetRenderTarget, SDL_RenderSetClipRect, SDL_RenderClear, SDL_RenderCopyExF
// with the tint as colour and alpha mods, SDL_RenderFillRectF, then the flush that makes the
// drawing reach the surface. None of the renderer's own shortcuts (baked copies, fills for
// one-colour pictures, copies for opaque ones) is used.
#include "platform/sdl/SdlRenderer.h"

#include <vector>

namespace bench {

/// Draws `calls` on `renderer` and leaves it drawing into the window without a clip, as the
/// app's renderer expects it between frames.
void replayFrame(SDL_Renderer* renderer, const std::vector<bb::platform::sdl::RecordedCall>& calls);

} // namespace bench
