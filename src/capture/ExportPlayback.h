#pragma once
// What the GIF and the video exports do alike once their pictures are planned: play the movie into
// a recorder as playback shows it.
#include "base/Result.h"
#include "capture/MovieExport.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bb::capture {

/// Each step's frame rebuilt by `host` (a frame to settle before it is drawn), its curtain set,
/// its picture handed to `recorder` with the step's `length` member, one picture a frame; then
/// the recorder's file to `finished`, which may let the recorder go. `Recorder` is a GifRecorder
/// or a VideoRecorder (canTakeFrame, addFrame, takeFile, waitForFile).
template <class Recorder, class Step>
engine::Routine playIntoRecorder(engine::Controller& owner, MovieExportHost& host,
                                 const std::unique_ptr<Recorder>& recorder, std::vector<Step> steps,
                                 int Step::*length,
                                 std::function<void(Result<std::vector<std::uint8_t>>)> finished) {
    // Off-screen, where the frame waits for its jobs.
    const bool exact = owner.engine().jobs().deterministic();
    int shown = -1;
    for (const Step& step : steps) {
        if (step.frame != shown) {
            host.showFrame(step.frame);
            shown = step.frame;
            // One frame for the rebuilt scene to settle (its pictures placed) before it is drawn.
            co_await engine::nextFrame();
        }
        // On screen the interface goes on drawing (and the percentage climbing) while the worker
        // catches up, rather than stalling in the hand-over. Off-screen the hand-over waits, so
        // an export takes the same frames on every run.
        while (!exact && !recorder->canTakeFrame()) co_await engine::nextFrame();
        host.setCurtain(step.curtain);
        recorder->addFrame(host.renderPlayback(), step.*length);
        // One picture a frame: the overlay's percentage shows between them.
        co_await engine::nextFrame();
    }
    host.setCurtain(0);
    std::optional<Result<std::vector<std::uint8_t>>> file;
    if (exact) file = recorder->waitForFile();
    while (!file && !(file = recorder->takeFile())) co_await engine::nextFrame();
    finished(std::move(*file));
}

} // namespace bb::capture
