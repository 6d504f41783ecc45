#pragma once
// What the backup tests share: a scratch folder per test, data folders filled with records of
// chosen sizes, and archives made by hand with libzip, for the damaged and hostile cases.
#include "base/Base64.h"
#include "base/Files.h"
#include "core/records/Backup.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bb::backup::test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// Every record file of a data folder: "Scene/3" -> its bytes.
using Tree = std::map<std::string, Bytes>;

// A picture as Base64: a PNG header announcing 64 x 64 pixels (all the limits read) and `filler`
// random bytes after it, which pack as badly as a real picture's.
inline std::string picture(std::size_t filler, std::uint32_t seed) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 64, 0, 0, 0, 64,
               8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < filler; ++i) b.push_back(static_cast<std::uint8_t>(random()));
    return base64::encode(b);
}

inline ASaveData avatar(int i, std::size_t filler = 2000) {
    ASaveData a;
    a.sFace = "face" + std::to_string(i);
    a.sHat = "none";
    a.iColorHairIndex = i % 7;
    a.SAvatarImage = picture(filler, static_cast<std::uint32_t>(i));
    return a;
}

inline SSaveData scene(int i, std::size_t filler = 4000) {
    SSaveData s;
    s.Init(20, 100);
    s.sSceneTitle = "scene " + std::to_string(i);
    s.iBackgroundIndex = i % 5;
    s.SSceneImage = picture(filler, static_cast<std::uint32_t>(1000 + i));
    s.iCountAvatar = 1;
    (*s.SAvatarImage)[0] = picture(filler / 2, static_cast<std::uint32_t>(5000 + i));
    return s;
}

inline MovieData movie(int i, int frames = 3) {
    MovieData m;
    m.sMovieTitle = "movie " + std::to_string(i);
    for (int f = 0; f < frames; ++f) m.L_FrameData->add(scene(i * 100 + f, 1500));
    return m;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("bb-backup-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path dir(const std::string& name) {
        fs::create_directories(m_dir / name);
        return m_dir / name;
    }
    static void put(const fs::path& file, const Bytes& bytes) {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(files::writeAtomic(file, bytes).ok());
    }
    // A data folder with `avatars`, `scenes` and `movies` records numbered from 0, and settings.
    static void fill(const fs::path& data, int avatars, int scenes, int movies, int seed = 0) {
        for (int i = 0; i < avatars; ++i) put(data / "Avatar" / std::to_string(i), encode(avatar(seed + i)));
        for (int i = 0; i < scenes; ++i) put(data / "Scene" / std::to_string(i), encode(scene(seed + i)));
        for (int i = 0; i < movies; ++i) put(data / "Movie" / std::to_string(i), encode(movie(seed + i)));
        std::string prefs = "bubblebloom-prefs 1\nlanguage i 2\n";
        put(data / "prefs.dat", Bytes(prefs.begin(), prefs.end()));
    }
    // Every regular file under the three record folders.
    static Tree tree(const fs::path& data) {
        Tree out;
        for (const char* folder : {"Avatar", "Scene", "Movie"}) {
            std::error_code ec;
            for (fs::directory_iterator it(data / folder, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file()) out[std::string(folder) + "/" + it->path().filename().string()] = *files::readAll(it->path());
        }
        return out;
    }

    fs::path m_dir;
};

// One entry of an archive made by hand.
struct RawEntry {
    std::string name;
    std::string data;
    bool pack = true;
    unsigned type = S_IFREG;  // the Unix file type in its attributes (S_IFLNK for a link)
};

inline std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline std::uint32_t crcOf(const std::string& s) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

inline void makeZip(const fs::path& file, const std::vector<RawEntry>& entries) {
    int err = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_source_t* src = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        const zip_int64_t i = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << e.name;
        const auto index = static_cast<zip_uint64_t>(i);
        zip_set_file_compression(zip, index, e.pack ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, (e.type | 0644u) << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The entries of an archive, read back with libzip: name -> data.
inline std::map<std::string, std::string> unzip(const fs::path& file) {
    std::map<std::string, std::string> out;
    int err = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!zip) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = data;
    }
    zip_discard(zip);
    return out;
}

} // namespace bb::backup::test
