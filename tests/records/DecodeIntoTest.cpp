// Decoding into a record that holds an earlier file (as a listing reads file after file into one
// record): whatever the record held, it ends as the file decoded into a new record would be.
#include "HostileFiles.h"

#include "base/Files.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bb;

namespace {

RecordBytes fixture(const char* name) {
    auto bytes = files::readAll(std::string(BB_RECORD_FIXTURES) + "/" + name + ".bin");
    EXPECT_TRUE(bytes.ok()) << name;
    return bytes ? *bytes : RecordBytes{};
}

SSaveData fullScene() {
    SSaveData s;
    s.Init(20, 100);
    s.InitScaleRotation(20, 100);
    s.SSceneImage = "iVBORw0KGgo=";
    s.sSceneTitle = std::string(60, 'T');  // past the title's field: cut when read as the app reads
    s.iCountAvatar = 20;
    s.iCountEtc = 100;
    for (int i = 0; i < 20; ++i) (*s.SAvatarImage)[i] = std::string(100 + i, 'A');
    for (int i = 0; i < 100; ++i) {
        (*s.sEtc)[i] = "D0" + std::to_string(10 + i);
        (*s.iEtcX)[i] = i;
        (*s.bMEtc)[i] = i % 3 == 0;
        (*s.fEtcScale)[i] = 2;
    }
    return s;
}

// A scene whose class holds only iCountEtc: every other member keeps its default.
RecordBytes sceneOfOneMember() {
    hostile::S s = hostile::withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(1).str("iCountEtc").u8(0).u8(8).i32(2).i32(5).u8(11);
    return s.bytes();
}

SSaveData firstVersionScene() {
    SSaveData s;
    s.Init(1, 2);
    (*s.sEtc)[1] = "D0010";
    s.iCountEtc = 2;
    return s;
}

ASaveData avatarWithPicture() {
    ASaveData a;
    a.sFace = "A0020";
    a.sMouth = "none";
    a.iColorPoseIndex = 7;
    a.SAvatarImage = std::string(500, 'P');
    return a;
}

template <typename R>
void everyFileIntoEveryOther(const std::vector<RecordBytes>& files) {
    for (Reading reading : {Reading{.whole = true}, Reading{}}) {
        for (std::size_t from = 0; from < files.size(); ++from) {
            for (std::size_t to = 0; to < files.size(); ++to) {
                SCOPED_TRACE("file " + std::to_string(to) + " into a record of file " + std::to_string(from) +
                             (reading.whole ? ", whole" : ", as the app reads"));
                auto fresh = decode<R>(files[to], reading);
                ASSERT_TRUE(fresh.ok()) << fresh.error().message;
                R reused;
                ASSERT_TRUE(decodeInto(files[from], reused, reading).ok());
                limits::Trimmed trimmed;
                Reading told = reading;
                told.trimmed = &trimmed;
                ASSERT_TRUE(decodeInto(files[to], reused, told).ok());
                EXPECT_TRUE(reused == *fresh);
                limits::Trimmed freshTrimmed;
                told.trimmed = &freshTrimmed;
                ASSERT_TRUE(decode<R>(files[to], told).ok());
                EXPECT_EQ(trimmed.describe(), freshTrimmed.describe());
            }
        }
    }
}

TEST(DecodeInto, ASceneReadIntoAnyEarlierSceneIsTheSceneAlone) {
    everyFileIntoEveryOther<SSaveData>({encode(fullScene()), encode(SSaveData{}), encode(firstVersionScene()),
                                        sceneOfOneMember(), fixture("scene_scale_rotation"),
                                        fixture("scene_shared_objects")});
}

TEST(DecodeInto, AnAvatarOrAMovieReadIntoAnEarlierOneIsItselfAlone) {
    everyFileIntoEveryOther<ASaveData>(
        {encode(avatarWithPicture()), encode(ASaveData{}), fixture("avatar_mouth_earring_none")});
    everyFileIntoEveryOther<MovieData>({fixture("movie_copied_frames"), fixture("movie_edited"),
                                        fixture("movie_frame_lengths"), fixture("movie_null_list"),
                                        fixture("movie_later_version"), encode(MovieData{})});
}

TEST(DecodeInto, AFileThatFailsLeavesARecordThatTheNextFileFillsWhole) {
    SSaveData reused;
    ASSERT_TRUE(decodeInto(encode(fullScene()), reused).ok());
    RecordBytes cut = encode(firstVersionScene());
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(decodeInto(cut, reused).ok());
    ASSERT_TRUE(decodeInto(encode(firstVersionScene()), reused).ok());
    EXPECT_TRUE(reused == *decodeScene(encode(firstVersionScene())));
}

TEST(ListingScratch, KeptOnTheThreadWithinItsBoundAndLetGoPastIt) {
    using Scratch = ListingScratch<SSaveData>;
    for (std::size_t bytes : {std::size_t(1) << 20, Scratch::kKeptBytes}) {
        SCOPED_TRACE(bytes);
        Scratch s = Scratch::take();
        s.buffer.reserve(bytes);
        s.record.sSceneTitle = "kept";
        Scratch::keep(std::move(s));
        Scratch again = Scratch::take();
        // A scratch of a small file comes back with its room; one that would hold more than the
        // bound (its buffer and its record) is let go.
        const bool kept = bytes < Scratch::kKeptBytes;
        EXPECT_EQ(again.buffer.capacity() >= bytes, kept);
        EXPECT_EQ(again.record.sSceneTitle == "kept", kept);
        Scratch::keep(Scratch{});
    }
    // A small file whose record is large (one text copied into many members) is let go too.
    Scratch s = Scratch::take();
    s.record.Init(20, 100);
    for (auto& picture : *s.record.SAvatarImage) picture = std::string(Scratch::kKeptBytes / 20 + 1, 'A');
    Scratch::keep(std::move(s));
    EXPECT_FALSE(Scratch::take().record.SAvatarImage);
}

} // namespace
