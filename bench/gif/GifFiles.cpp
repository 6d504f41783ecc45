// The GIF recorder as a program of its own, so that it is timed exactly as its peers are: a
// process started from the shell, reading PNG files from disk and writing a GIF file.
//
//   gif_files OUT.gif DELAY FRAME.png …    DELAY in hundredths of a second
//
// Each frame is decoded and handed to the recorder as the app hands it a captured frame: the
// worker encodes it while the next one is read.
#include "base/Files.h"
#include "base/Png.h"
#include "capture/GifRecorder.h"
#include "engine/Jobs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    using namespace bb;
    if (argc < 4) {
        std::fprintf(stderr, "usage: gif_files OUT.gif DELAY FRAME.png ...\n");
        return 2;
    }
    const int delay = std::atoi(argv[2]);
    const int frames = argc - 3;
    // The recorder encodes on the engine's job workers, as in the app.
    engine::Jobs jobs;
    std::unique_ptr<capture::GifRecorder> recorder;
    for (int i = 0; i < frames; ++i) {
        auto bytes = files::readAll(argv[3 + i]);
        auto picture = bytes ? png::decode(*bytes) : Result<Picture>(bytes.error());
        if (!picture) {
            std::fprintf(stderr, "gif_files: %s: %s\n", argv[3 + i], picture.error().message.c_str());
            return 1;
        }
        if (!recorder) {
            capture::RecorderSettings settings;
            settings.width = picture->width;
            settings.height = picture->height;
            settings.frames = frames;
            recorder = std::make_unique<capture::GifRecorder>(jobs, settings);
        }
        recorder->addFrame(std::move(*picture), delay);
    }
    auto file = recorder->waitForFile();
    if (!file) {
        std::fprintf(stderr, "gif_files: %s\n", file.error().message.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    return out ? 0 : 1;
}
