// The inputs the fuzzers and the audits found hardest, kept beside the fuzz targets, go through
// the targets' own checks on every test run (the sanitizer build checks them for undefined
// behaviour too), with the seeds that start each fuzzing run.
#include "PictureAndPrefsInput.h"
#include "RecordInput.h"

#include "base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsUnder(const std::vector<fs::path>& dirs) {
    std::vector<fs::path> out;
    for (const auto& dir : dirs)
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() != ".json") out.push_back(e.path());
    return out;
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    auto text = bb::files::readText(file);
    EXPECT_TRUE(text.ok()) << file;
    return text ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>{};
}

TEST(RegressionInputs, RecordInputsPassTheFuzzChecks) {
    const fs::path fuzz = BB_FUZZ_DIR;
    auto inputs = inputsUnder({fuzz / "regressions" / "records", BB_RECORD_FIXTURES});
    ASSERT_GE(inputs.size(), 6u);
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.filename().string());
        auto bytes = bytesOf(file);
        bb::fuzzing::recordInput(bytes.data(), bytes.size());
    }
}

TEST(RegressionInputs, PictureAndPreferenceInputsPassTheFuzzChecks) {
    const fs::path fuzz = BB_FUZZ_DIR;
    std::vector<fs::path> dirs{fuzz / "seeds" / "picture_prefs"};
    if (fs::exists(fuzz / "regressions" / "picture_prefs")) dirs.push_back(fuzz / "regressions" / "picture_prefs");
    auto inputs = inputsUnder(dirs);
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.filename().string());
        auto bytes = bytesOf(file);
        bb::fuzzing::pictureOrPrefsInput(bytes.data(), bytes.size());
    }
}

} // namespace
