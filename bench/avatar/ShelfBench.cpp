// Opening the scene maker with 1000 saved avatars in its avatar strip, as a child who has made
// many avatars would: the time until the first frame and until every picture on screen shows,
// then a scroll along the whole strip (pictures made and let go as their slots come and go), and the
// peak memory of the whole run. Beside it, in the same run: the same pictures decoded one after
// the other with libpng on one thread (read the record, take its Base64 text, decode the PNG),
// for the cards on screen and for all 1000, which is what a screen that decoded everything as it
// opened would make the child wait. Goal: peak memory at most 400 MB with 1000 avatars.
#include "avatar/AvatarCapture.h"
#include "avatar/AvatarController.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "main/App.h"

#include <png.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <memory>
#include <vector>

using namespace bb;

namespace {

constexpr int kAvatars = 1000;
constexpr int kFigures = 12; // different figures, each saved many times over
constexpr double kMemoryGoalMb = 400;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The peak resident memory since the last resetPeak (Linux's high-water mark).
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Making the avatars (in the editor) is not part of what is measured: the mark starts again.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

AppOptions options(const std::filesystem::path& data, const char* screen) {
    AppOptions o;
    o.platform.headless = true;
    o.platform.width = 1080;
    o.platform.height = 1920;
    o.platform.dataDir = data;
    o.firstScreen = screen;
    return o;
}

// Saved avatars made by the real editor: a few different figures, their records written out as
// the editor writes them, repeated up to 1000 files.
bool seed(const std::filesystem::path& data) {
    App app(options(data, "05.Avatar"));
    if (!app.ok() || !app.start()) return false;
    auto& engine = app.engine();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    auto* editor = engine.screens().activeScreen()->root().find("GO_Root")->get<AvatarController>();
    if (!editor) return false;
    std::vector<std::vector<std::uint8_t>> records;
    auto& a = editor->assembly();
    for (int f = 0; f < kFigures; ++f) {
        for (int category : {3, 5, 8}) {
            a.iCurrentCategory = category;
            const int count = static_cast<int>(a.AD_Data[category].Llist.size());
            if (count > 0) editor->OnClickItem((f * 7 + category) % count);
        }
        engine.runFrame();
        ASaveData record;
        a.writeTo(record);
        auto text = avatar::encodeAvatarPicture(editor->Capture(RectI{0, 0, 1080, 1920}));
        if (!text) return false;
        record.SAvatarImage = *text;
        records.push_back(encode(record));
    }
    RecordFolder folder(data, "Avatar");
    for (int i = 0; i < kAvatars; ++i)
        if (!folder.write(i, records[static_cast<std::size_t>(i % kFigures)])) return false;
    return true;
}

// The reference: one avatar's picture with plain libpng, start to finish on this thread.
bool decodeWithLibpng(const RecordFolder& folder, int number) {
    auto bytes = folder.read(number);
    if (!bytes) return false;
    auto record = decodeAvatar(*bytes);
    if (!record || !record->SAvatarImage) return false;
    auto png = base64::decode(*record->SAvatarImage);
    if (!png) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png->data(), png->size())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

struct Faces {
    int asked = 0; // pictures drawn at least once (asked for)
    int ready = 0;
};

Faces countFaces(engine::Node& shelf) {
    Faces f;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        if (auto* img = n.get<engine::Image>(); img && img->pictureEntry()) {
                ++f.asked;
            if (img->pictureReady()) ++f.ready;
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) walk(n.child(i));
    };
    walk(shelf);
    return f;
}

} // namespace

int main() {
    log::setQuiet(true);
    auto data = std::filesystem::temp_directory_path() / "bb_shelf_bench";
    std::filesystem::remove_all(data);
    if (!seed(data)) {
        std::fprintf(stderr, "the avatars could not be made\n");
        return 1;
    }
    RecordFolder folder(data, "Avatar");
    std::printf("%d saved avatars, %.1f MB of records\n", kAvatars, [&] {
        std::uintmax_t total = 0;
        for (const auto& e : std::filesystem::directory_iterator(data / "Avatar"))
            if (e.is_regular_file()) total += e.file_size();
        return static_cast<double>(total) / 1e6;
    }());

    resetPeak();
    // The app: the scene maker opens with the strip on screen.
    double t0 = nowMs();
    auto app = std::make_unique<App>(options(data, "04.Scene"));
    if (!app->ok() || !app->start()) {
        std::fprintf(stderr, "the scene maker does not start: %s\n", app->error().c_str());
        return 1;
    }
    auto& engine = app->engine();
    engine.runFrame();
    const double firstFrame = nowMs() - t0;
    engine::Node* shelf = engine.screens().activeScreen()->root().find("SR_Avatar");
    if (!shelf) {
        std::fprintf(stderr, "no avatar strip on the screen\n");
        return 1;
    }
    Faces faces = countFaces(*shelf);
    int frames = 1;
    while (faces.ready < faces.asked && frames < 600) {
        engine.runFrame();
        ++frames;
        faces = countFaces(*shelf);
    }
    const double allShown = nowMs() - t0;
    const int visible = faces.asked;

    // Along the whole strip, in small steps.
    auto* scroll = shelf->get<engine::ScrollView>();
    const int steps = 250;
    double t1 = nowMs();
    for (int s = 0; s <= steps && scroll; ++s) {
        scroll->setHorizontalNormalizedPosition(static_cast<float>(s) / steps);
        engine.runFrame();
    }
    const double scrolled = nowMs() - t1;
    const Faces after = countFaces(*shelf);
    const double textureMb = static_cast<double>(engine.pictures().bytes()) / (1 << 20);
    const double peakApp = peakRssMb();
    app.reset();

    // The reference, on the same files.
    double t2 = nowMs();
    int decoded = 0;
    for (int i = 0; i < visible; ++i) decoded += decodeWithLibpng(folder, i) ? 1 : 0;
    const double refVisible = nowMs() - t2;
    double t3 = nowMs();
    for (int i = 0; i < kAvatars; ++i) decoded += decodeWithLibpng(folder, i) ? 1 : 0;
    const double refAll = nowMs() - t3;

    std::printf("%-58s %10s\n", "", "ms");
    std::printf("%-58s %10.1f\n", "app: open, first frame", firstFrame);
    std::printf("%-58s %10.1f  (%d pictures on screen, %d frame%s)\n", "app: every picture on screen shown", allShown,
                visible, frames, frames == 1 ? "" : "s");
    std::printf("%-58s %10.1f  (%d pictures bound at the end, %.1f MB of textures held)\n",
                "app: scrolling the whole strip, 251 frames", scrolled, after.asked, textureMb);
    std::printf("%-58s %10.1f\n", "libpng, one thread: the pictures on screen", refVisible);
    std::printf("%-58s %10.1f\n", "libpng, one thread: all 1000 pictures", refAll);
    std::printf("peak memory (RSS) from opening the scene maker to the end of the scroll: %.0f MB (goal: at most %.0f MB) %s\n", peakApp,
                kMemoryGoalMb, peakApp <= kMemoryGoalMb ? "met" : "NOT MET");
    if (decoded != visible + kAvatars) std::printf("warning: %d of the reference decodes failed\n", visible + kAvatars - decoded);
    std::filesystem::remove_all(data);
    return peakApp <= kMemoryGoalMb ? 0 : 2;
}
