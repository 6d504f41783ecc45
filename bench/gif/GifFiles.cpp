// The GIF recorder as a program of its own, so that it runs as its peers do: a fresh process
// started from the shell that writes a GIF file.
//
//   gif_files OUT.gif DELAY FRAME.png …    DELAY in hundredths of a second
//
// The app has its frames in memory (read back from the renderer), never as PNG files, so the
// frames are decoded first and the clock runs from the first frame handed to the recorder, as
// the app hands it a captured frame, to the GIF file written. The program prints
// `encode SECONDS` on its standard output.
#include "base/Files.h"
#include "base/Png.h"
#include "capture/GifRecorder.h"
#include "engine/Jobs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace bb;
    if (argc < 4) {
        std::fprintf(stderr, "usage: gif_files OUT.gif DELAY FRAME.png ...\n");
        return 2;
    }
    const int delay = std::atoi(argv[2]);
    const int frames = argc - 3;
    std::vector<Picture> pictures;
    pictures.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto bytes = files::readAll(argv[3 + i]);
        auto picture = bytes ? png::decode(*bytes) : Result<Picture>(bytes.error());
        if (!picture) {
            std::fprintf(stderr, "gif_files: %s: %s\n", argv[3 + i], picture.error().message.c_str());
            return 1;
        }
        pictures.push_back(std::move(*picture));
    }
    const auto start = std::chrono::steady_clock::now();
    // The recorder encodes on the engine's job workers, as in the app.
    engine::Jobs jobs;
    capture::RecorderSettings settings;
    settings.width = pictures[0].width;
    settings.height = pictures[0].height;
    settings.frames = frames;
    capture::GifRecorder recorder(jobs, settings);
    for (Picture& picture : pictures) recorder.addFrame(std::move(picture), delay);
    auto file = recorder.waitForFile();
    if (!file) {
        std::fprintf(stderr, "gif_files: %s\n", file.error().message.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "gif_files: %s could not be written\n", argv[1]);
        return 1;
    }
    std::printf("encode %.4f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
