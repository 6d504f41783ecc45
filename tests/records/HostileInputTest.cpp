// Decoding damaged and hostile files: every case is an error that names the problem and where it
// is, never a crash, a hang or a large allocation.
#include "HostileFiles.h"

#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace bb;

namespace {

using hostile::header;
using hostile::kList;
using hostile::S;
using hostile::withLibrary;

// A movie whose list (id 3) has a storage array (id 4) of `length` elements written by `elements`.
RecordBytes movie(int size, int length, const std::function<void(S&)>& elements) {
    S s = withLibrary();
    s.u8(5).i32(1).str("MovieData").i32(1).str("L_FrameData").u8(3).str(kList).i32(2);
    s.u8(9).i32(3);
    s.u8(4).i32(3).str(kList).i32(3).str("_items").str("_size").str("_version").u8(4).u8(0).u8(0);
    s.str("SSaveData[]").i32(2).u8(8).u8(8);
    s.u8(9).i32(4).i32(size).i32(size);
    s.u8(7).i32(4).u8(0).i32(1).i32(length).u8(4).str("SSaveData").i32(2);
    elements(s);
    s.u8(11);
    return s.bytes();
}

struct Case {
    const char* what;
    RecordBytes bytes;
    const char* error;  // a part of the expected message
};

TEST(HostileInput, EveryCaseIsANamedError) {
    RecordBytes scene = encode(SSaveData{});
    RecordBytes avatar = encode(ASaveData{});
    std::string renamed(avatar.begin(), avatar.end());
    renamed.replace(renamed.find("sFace"), 5, "sFaxe");

    const std::vector<Case> cases = {
        {"empty file", {}, "cut short"},
        {"not a stream", S{}.raw("hello world").bytes(), "not a record file"},
        {"header only", header().bytes(), "no end record"},
        {"other version", S{}.u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).bytes(), "unsupported stream version"},
        {"int array longer than the file", header().u8(15).i32(1).i32(0x7fffffff).u8(8).bytes(), "longer than the file"},
        // Its nulls cost nothing to read; what matters is that it is no avatar.
        {"string array of 2^31 - 1 nulls", header().u8(17).i32(1).i32(0x7fffffff).u8(14).i32(0x7fffffff).u8(11).bytes(),
         "the root is a string array"},
        {"class of more members than bytes", header().u8(5).i32(1).str("C").i32(0x10000).bytes(), "claims 65536 members"},
        {"negative length", header().u8(17).i32(1).i32(-5).bytes(), "negative array length"},
        {"root missing", header().u8(6).i32(2).str("").u8(11).bytes(), "the root object 1 is not in the stream"},
        {"string length past the end", header().u8(6).i32(1).u8(0xe8).u8(0x07).raw("abc").bytes(), "claims 1000 bytes"},
        {"length prefix over 5 bytes", header().u8(6).i32(1).raw("\xff\xff\xff\xff\x1f").bytes(), "bad length prefix"},
        {"invalid UTF-8", header().u8(6).i32(1).str("\xc3\x28").u8(11).bytes(), "not valid UTF-8"},
        {"surrogate in UTF-8", header().u8(6).i32(1).str("\xed\xa0\x80").u8(11).bytes(), "not valid UTF-8"},
        {"same id twice", header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11).bytes(), "used twice"},
        {"unknown record type", header().u8(2).bytes(), "unexpected record type 2"},
        {"null run outside an array",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("sFace").u8(1).i32(2).u8(13).u8(2).u8(11).bytes(),
         "outside an array"},
        {"null run past the array", header().u8(17).i32(1).i32(2).u8(13).u8(3).u8(11).bytes(), "a run of 3 nulls"},
        {"library used before it is named",
         header().u8(5).i32(1).str("ASaveData").i32(0).i32(7).u8(11).bytes(), "before its library record"},
        {"class reference to a string", header().u8(6).i32(2).str("x").u8(1).i32(1).i32(2).u8(11).bytes(),
         "not an earlier object with a class record"},
        {"bool that is not 0 or 1",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("bMirror").u8(0).u8(1).i32(2).u8(7).u8(11).bytes(),
         "neither 0 nor 1"},
        {"wrong root class", scene, "expected an object of class ASaveData"},
        {"unknown member", RecordBytes(renamed.begin(), renamed.end()), "unknown member sFaxe of ASaveData"},
        {"wrong member type",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("iColorSkinIndex").u8(1).i32(2).u8(6).i32(3).str("x").u8(11).bytes(),
         "has type string, expected int"},
        {"member refers to the wrong kind",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("sFace").u8(1).i32(2).u8(9).i32(3)
             .u8(15).i32(3).i32(0).u8(8).u8(11).bytes(),
         "not a string"},
        {"dangling reference",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("sFace").u8(1).i32(2).u8(9).i32(42).u8(11).bytes(),
         "does not hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = decodeAvatar(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
        EXPECT_EQ(r.error().message.rfind("byte ", 0), 0u) << r.error().message;
    }
}

TEST(HostileInput, BrokenFrameLists) {
    const std::vector<Case> cases = {
        {"a frame that is the movie itself", movie(1, 1, [](S& s) { s.u8(9).i32(1); }), "reference cycle"},
        {"a frame that is the list", movie(1, 1, [](S& s) { s.u8(9).i32(3); }), "reference cycle"},
        {"a null frame", movie(1, 1, [](S& s) { s.u8(10); }), "frame 0 of the movie is null"},
        {"a missing frame", movie(1, 1, [](S& s) { s.u8(9).i32(99); }), "does not hold"},
        {"a frame of the wrong class",
         movie(1, 1, [](S& s) { s.u8(9).i32(5).u8(5).i32(5).str("ASaveData").i32(0).i32(2); }), "not an SSaveData"},
        {"more frames than storage", movie(3, 2, [](S& s) { s.u8(13).u8(2); }), "claims 3 frames in a storage of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = decodeMovie(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
    }
    auto ok = decodeMovie(movie(0, 4, [](S& s) { s.u8(13).u8(4); }));
    EXPECT_TRUE(ok.ok()) << ok.error().message;
}

TEST(HostileInput, DeepNestingIsRefused) {
    S s = header();
    for (int i = 1; i <= 100; ++i) s.u8(17).i32(i).i32(1);
    auto r = decodeScene(s.bytes());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("nested too deep"), std::string::npos) << r.error().message;
}

TEST(HostileInput, OneStringReferredToFromEverywhereIsBounded) {
    // A 100 KB text referred to from 2000 array elements would take 200 MB to build. Read whole,
    // that is refused; the app's reading keeps the 100 entries an item array has, 10 MB.
    S s = withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(2).str("SSceneImage").str("sEtc").u8(1).u8(6).i32(2);
    s.u8(6).i32(3).str(std::string(100000, 'A'));
    s.u8(9).i32(4);
    s.u8(17).i32(4).i32(2000);
    for (int i = 0; i < 2000; ++i) s.u8(9).i32(3);
    s.u8(11);
    auto r = decodeScene(s.bytes(), {.whole = true});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("too often"), std::string::npos) << r.error().message;
    auto kept = decodeScene(s.bytes());
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    EXPECT_EQ(kept->sEtc->size(), 100u);
}

TEST(HostileInput, EveryCutOfAValidFileIsAnError) {
    MovieData m;
    SSaveData f;
    f.Init(2, 3);
    f.SSceneImage = "abc";
    (*f.sEtc)[1] = "D0010";
    m.L_FrameData->add(f);
    m.L_FrameData->add((*m.L_FrameData)[0]);
    m.sMovieTitle = "T";
    RecordBytes bytes = encode(m);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        RecordBytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(decodeMovie(cut).ok()) << n;
    }
    EXPECT_TRUE(decodeMovie(bytes).ok());
}

} // namespace
