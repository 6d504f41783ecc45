// Record files written by the peer, kept as fixtures so the codec is checked against them even
// where the peer cannot run.
#include "RecordJson.h"

#include "base/Files.h"

#include <gtest/gtest.h>

#include <string>

using namespace bb;

namespace {

struct Fixture {
    const char* name;
    bool exact;  // built as the app builds records: our bytes must equal the peer's
};

TEST(PeerFixtures, DecodeAndReencode) {
    // The last three were written with this version's classes (scale, rotation, frame lengths);
    // the last of them also holds members of every shape of a later version, which are read past.
    for (const Fixture& f : {Fixture{"avatar_mouth_earring_none", true}, Fixture{"movie_copied_frames", true},
                             Fixture{"movie_edited", true}, Fixture{"movie_null_list", true},
                             Fixture{"scene_shared_objects", false}, Fixture{"scene_scale_rotation", true},
                             Fixture{"movie_frame_lengths", true}, Fixture{"movie_later_version", false}}) {
        SCOPED_TRACE(f.name);
        std::string base = std::string(BB_RECORD_FIXTURES) + "/" + f.name;
        auto bytes = files::readAll(base + ".bin");
        ASSERT_TRUE(bytes.ok());
        // Read whole: the fixtures are about the format, and some claim counts past the app's limits.
        auto rec = decodeAny(*bytes, {.whole = true});
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        EXPECT_EQ(recordjson::toJson(*rec), recordjson::Json::parse(*files::readText(base + ".json")));
        if (f.exact) {
            EXPECT_EQ(encode(*rec), *bytes);
        }
        // The JSON form is complete: it builds the same record back.
        auto again = recordjson::fromJson(recordjson::toJson(*rec));
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_TRUE(*again == *rec);
    }
}

TEST(PeerFixtures, FilesWithoutTheAddedMembersReadWithTheirDefaults) {
    for (const char* name : {"movie_copied_frames", "scene_shared_objects"}) {
        SCOPED_TRACE(name);
        auto rec = decodeAny(*files::readAll(std::string(BB_RECORD_FIXTURES) + "/" + name + ".bin"));
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        const SSaveData* first = std::get_if<SSaveData>(&*rec);
        if (const auto* m = std::get_if<MovieData>(&*rec)) {
            EXPECT_FALSE(m->iFrameLength.has_value());
            EXPECT_EQ(m->frameLength(0), MovieData::kNoLength);
            first = (*m->L_FrameData)[0].get();
        }
        ASSERT_NE(first, nullptr);
        const SSaveData& scene = *first;
        EXPECT_FALSE(scene.fAvatarScale.has_value());
        EXPECT_FALSE(scene.fEtcRotation.has_value());
        EXPECT_EQ(SSaveData::scaleAt(scene.fEtcScale, 0), 1.0f);
        EXPECT_EQ(SSaveData::rotationAt(scene.fFontRotation, 0), 0.0f);
    }
}

TEST(PeerFixtures, CopiedFramesStaySharedThroughJson) {
    auto bytes = files::readAll(std::string(BB_RECORD_FIXTURES) + "/movie_copied_frames.bin");
    auto movie = decodeMovie(*bytes);
    ASSERT_TRUE(movie.ok());
    auto json = recordjson::toJson(AnyRecord{*movie});
    EXPECT_EQ(json["L_FrameData"][1], (recordjson::Json{{"$ref", 0}}));
    EXPECT_EQ(json["L_FrameData"][3], (recordjson::Json{{"$ref", 0}}));
    auto back = recordjson::fromJson(json);
    ASSERT_TRUE(back.ok());
    const auto& frames = *std::get<MovieData>(*back).L_FrameData;
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(frames[0], frames[3]);
    EXPECT_NE(frames[0], frames[2]);
}

} // namespace
