// Decoding damaged and hostile files: every case is an error that names the problem and where it
// is, never a crash, a hang or a large allocation.
#include "HostileFiles.h"

#include "core/records/RecordCodec.h"
#include "core/records/RecordPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The objects have fixed ids: 1 is the movie, 2 the library, 3 the list and 4 its storage. The
    // `elements` callback can therefore refer back to 1 or 3 to make a cycle, and has to take 5 or
    // higher for an object of its own.
    S s = withLibrary();
    s.u8(5).i32(1).str("MovieData").i32(1).str("L_FrameData").u8(3).str(kList).i32(2);
    s.u8(9).i32(3);
    s.u8(4).i32(3).str(kList).i32(3).str("_items").str("_size").str("_version").u8(4).u8(0).u8(0);
    s.str("SSaveData[]").i32(2).u8(8).u8(8);
    // The list's count comes from `size` and goes into both `_size` and `_version`, while the
    // storage below is sized by `length` alone. Keeping them apart lets a case claim more frames
    // than there is room for, or leave spare room after the last frame.
    s.u8(9).i32(4).i32(size).i32(size);
    s.u8(7).i32(4).u8(0).i32(1).i32(length).u8(4).str("SSaveData").i32(2);
    // The callback writes straight after the array's header, so its first records have to fill
    // exactly `length` elements. Whatever it writes beyond them is read as further objects of the
    // stream, which is how a case can add an object 5 of its own.
    elements(s);
    s.u8(11);
    return s.bytes();
}

// One damaged stream together with the words its refusal must contain. The bytes are built when
// the table is, so a case needs no file on disk.
struct Case {
    const char* what;
    RecordBytes bytes;
    const char* error;  // a part of the expected message
};

// Each stream goes through `decodeAvatar`, and both the reason and the form of the message are
// checked. A stream that is refused for some reason other than its own therefore fails the test as
// well.
TEST(HostileInput, EveryCaseIsANamedError) {
    // This is a valid stream with the wrong root: an empty scene handed to the avatar reader, so
    // that only the class check can refuse it.
    RecordBytes scene = encode(SSaveData{});

    // Some numbers in the table: the length bytes e8 07 hold seven bits each, low group first, so
    // 0x68 + 7 * 128 = 1000 bytes are claimed where three follow. In ff ff ff ff 1f the first four
    // bytes give 28 bits and the last adds five more, one too many for 32. The count 0x10000 is
    // the 65536 of its message. The int array claims 2^31 - 1 elements with no bytes after it, so
    // its length has to be compared with what is left before room is made for it.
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
        // A member this version does not know is read past only when it is whole: this one refers
        // to an object the stream does not hold.
        {"unknown member",
         withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("sFaxe").u8(1).i32(2).u8(9).i32(42).u8(11).bytes(),
         "unknown member sFaxe of ASaveData"},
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
        // This has to be an ASSERT: it leaves the test at the first stream that decodes, before
        // the lines below ask a successful result for its error.
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
        // `rfind` with position 0 can match only at the very start, so the message has to open
        // with the byte position and not merely mention one somewhere.
        EXPECT_EQ(r.error().message.rfind("byte ", 0), 0u) << r.error().message;
    }
}

// These streams are well formed record by record; what is wrong is how the movie, its list and its
// frames refer to each other. The refusals therefore concern the object graph and not the bytes.
TEST(HostileInput, BrokenFrameLists) {
    // The ids are those `movie` gives out: 1 and 3 lead back to objects that are still being read,
    // and 99 belongs to nothing. The wrong class case fills its one element with a reference to 5
    // and then writes object 5 after the array. In the last case a run of two nulls fills the
    // storage of 2 exactly, so only the claimed count of 3 is wrong.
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
    // The counterpart to the null frame above: four nulls in the storage are fine when the list
    // counts none of them as a frame. A null is an error only below the list's size.
    auto ok = decodeMovie(movie(0, 4, [](S& s) { s.u8(13).u8(4); }));
    // The message is streamed only when the expectation fails, so `error()` is not called on a
    // result that is good.
    EXPECT_TRUE(ok.ok()) << ok.error().message;
}

TEST(HostileInput, ADecodeKeepsNothingOfTheFileDecodedBeforeItOnTheSameThread) {
    // The parsed form's room is reused from file to file on a thread; nothing else may be. A
    // movie's stream holds objects 1 to thousands, so a file after it that refers to object 42,
    // which that file does not hold, must still be refused.
    MovieData frames;
    // Every frame gets a title of its own and its own arrays, so the stream is rich in distinct
    // objects and its ids run well past 42, the id the avatar file refers to.
    for (int i = 0; i < 40; ++i) {
        SSaveData scene;
        scene.Init(1, 2);
        scene.sSceneTitle = "frame " + std::to_string(i);
        frames.L_FrameData->add(std::move(scene));
    }
    const RecordBytes movieBytes = encode(AnyRecord{frames});
    const RecordBytes dangling =
        withLibrary().u8(5).i32(1).str("ASaveData").i32(1).str("sFace").u8(1).i32(2).u8(9).i32(42).u8(11).bytes();
    // The second round matters as much as the first: it decodes the good movie after a refused
    // file and a cut one, so anything left behind by a failed decode would show there.
    for (int round = 0; round < 2; ++round) {
        // Reading whole is needed here: 40 frames are more than the 30 the app's reading keeps,
        // and a shortened movie could not encode to the same bytes again.
        auto read = decodeMovie(movieBytes, {.whole = true});
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(encode(AnyRecord{*read}), movieBytes);
        auto refused = decodeAvatar(dangling);
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find("does not hold"), std::string::npos) << refused.error().message;
        // Half of the stream makes the decode stop in the middle, with part of the objects already
        // parsed. The span only views `movieBytes`, which has to stay alive and unchanged for the
        // next round.
        auto cut = decodeAny(std::span(movieBytes).first(movieBytes.size() / 2));
        EXPECT_FALSE(cut.ok());
    }
}

// Guards the reader's stack: a small file must not be able to choose how deep the reading goes.
TEST(HostileInput, DeepNestingIsRefused) {
    S s = header();
    // Each array has one element, and the next array's record stands in its place, so the hundred
    // arrays lie inside each other. The stream stops after the last header with no end record, yet
    // the message asked for is the one about nesting, so the depth has to be checked on the way
    // down.
    for (int i = 1; i <= 100; ++i) s.u8(17).i32(i).i32(1);
    auto r = decodeScene(s.bytes());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("nested too deep"), std::string::npos) << r.error().message;
}

TEST(HostileInput, OneStringReferredToFromEverywhereIsBounded) {
    // A 100 KB text referred to from 2000 array elements would take 200 MB to build. Read whole,
    // that is refused; the app's reading keeps the 100 entries an item array has, 10 MB.
    S s = withLibrary();
    // The class has two members, a string and a string array, with type bytes 1 and 6. Neither
    // type needs further information, so the library id 2 follows them directly.
    s.u8(5).i32(1).str("SSaveData").i32(2).str("SSceneImage").str("sEtc").u8(1).u8(6).i32(2);
    // The long text stands inline as the first member's value and takes id 3; the array's elements
    // refer back to it.
    s.u8(6).i32(3).str(std::string(100000, 'A'));
    s.u8(9).i32(4);
    s.u8(17).i32(4).i32(2000);
    // A reference takes five bytes, one for the record type and four for the id, so the 2000 of
    // them add only 10,000 bytes to the file. A check of lengths against the file's size cannot
    // see the 200 MB they stand for.
    for (int i = 0; i < 2000; ++i) s.u8(9).i32(3);
    s.u8(11);
    auto r = decodeScene(s.bytes(), {.whole = true});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("too often"), std::string::npos) << r.error().message;
    // The same bytes decode here because the entries past the hundredth are dropped before their
    // texts are built. If the array were cut only after being filled, this reading would reach the
    // same bound as the one above.
    auto kept = decodeScene(s.bytes());
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    EXPECT_EQ(kept->sEtc->size(), 100u);
}

// Takes every proper prefix of one small movie, from no bytes at all to all but the last one. Each
// is decoded from its start, so the work grows with the square of the size and the movie should
// stay small.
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
        // The copy ends exactly at the cut, so a read past its end is a read outside the buffer,
        // which a memory checker can notice. The cast gives the iterator the signed offset it
        // takes.
        RecordBytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(decodeMovie(cut).ok()) << n;
    }
    // Without this the loop would also pass if the movie could not be decoded at all.
    EXPECT_TRUE(decodeMovie(bytes).ok());
}

} // namespace

// Files within the format that claim more than the app could have written: read as the app reads
// them, they keep what the editors could have made; read whole, they keep everything.
namespace limits_cases {

using bb::limits::Trimmed;

TEST(ReadingWithinTheAppsLimits, AMovieKeepsItsFirstThirtyFramesAndTheFileReadsWholeForTools) {
    const SSaveData scene = hostile::sceneWithAvatars(1, hostile::flatPicture(40, 80));
    // The counts lie below the limit, on it, one past it and far past it. At 31 one frame is cut
    // and at 100000 it is 99970, while 30 has to report nothing.
    for (int frames : {2, 30, 31, 100000}) {
        SCOPED_TRACE(frames);
        const RecordBytes bytes = hostile::movieOfOneScene(scene, frames);
        Trimmed trimmed;
        auto movie = decodeMovie(bytes, {.trimmed = &trimmed});
        ASSERT_TRUE(movie.ok()) << movie.error().message;
        ASSERT_EQ(movie->L_FrameData->size(), std::size_t(std::min(frames, 30)));
        // The last frame kept is compared in full, so a cut must leave the frames before it
        // complete and not only get the number right.
        EXPECT_EQ(*(*movie->L_FrameData)[movie->L_FrameData->size() - 1], scene);
        EXPECT_EQ(trimmed.frames, std::max(0, frames - 30));
        EXPECT_EQ(trimmed.any(), frames > 30);
        // Tools ask for `whole` to get past the limit: the same bytes then give every frame,
        // 100000 of them in the last case.
        auto whole = decodeMovie(bytes, {.whole = true});
        ASSERT_TRUE(whole.ok());
        EXPECT_EQ(whole->L_FrameData->size(), std::size_t(frames));
    }
}

TEST(ReadingWithinTheAppsLimits, AScenesCountsAndArraysStopAtTheEditorsLimits) {
    // What the editor saves reads back exactly, at its limits too.
    SSaveData full;
    // The limits differ by kind: 20 for avatars, 100 for each of the other objects. `Init` takes
    // the two sizes in that order.
    full.Init(20, 100);
    full.iCountAvatar = 20;
    full.iCountEtc = full.iCountPet = full.iCountCartoon = full.iCountSpeechBubble = full.iCountFont = 100;
    (*full.sFont)[99] = "H0990";
    Trimmed none;
    ASSERT_EQ(decodeScene(encode(full), {.trimmed = &none}).value(), full);
    EXPECT_FALSE(none.any());

    SSaveData over;
    // Five avatars and 150 - 100 = 50 items too many. Markers are set on both sides of each limit:
    // entries 19 and 99 have to survive, while 24 and 120 have to go.
    over.Init(25, 150);
    over.iCountAvatar = 25;
    over.iCountEtc = 150;
    over.iCountPet = 100;
    over.iCountFont = 2'000'000'000;
    over.iCountCartoon = -3;  // no object, and nothing to cut
    (*over.sEtc)[99] = "D0990";
    (*over.sEtc)[120] = "D1200";
    (*over.iAvatarX)[19] = 19;
    (*over.iAvatarX)[24] = 24;
    Trimmed trimmed;
    auto r = decodeScene(encode(over), {.trimmed = &trimmed});
    ASSERT_TRUE(r.ok()) << r.error().message;
    // The counts out of bounds add up to 5 avatars, 50 misc items and 1,999,999,900 letters, which
    // makes 1,999,999,955 objects. They are reported as counted, although no array holds that
    // many. Entries are counted per array instead: 5 too many in five avatar arrays and 50 too
    // many in 26 item arrays, 25 + 1300 = 1325.
    const struct {
        const char* what;
        std::int64_t got, want;
    } cases[] = {
        {"avatars counted", r->iCountAvatar, 20},
        {"misc items counted", r->iCountEtc, 100},
        {"animals counted, at the limit", r->iCountPet, 100},
        {"letters counted", r->iCountFont, 100},
        {"a negative count", r->iCountCartoon, -3},
        {"avatar array entries", static_cast<std::int64_t>(r->iAvatarX->size()), 20},
        {"item array entries", static_cast<std::int64_t>(r->sEtc->size()), 100},
        {"the last avatar kept", (*r->iAvatarX)[19], 19},
        {"objects left out", trimmed.objects, 5 + 50 + (2'000'000'000 - 100)},
        {"entries left out", trimmed.entries, 5 * 5 + 50 * 26},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ((*r->sEtc)[99], std::optional<std::string>("D0990"));
    // Reading whole changes neither the counts nor the arrays, so even the count of two thousand
    // million and entry 120 come back.
    EXPECT_EQ(decodeScene(encode(over), {.whole = true}).value(), over);
}

TEST(ReadingWithinTheAppsLimits, TextsAreCutToTheirFieldsWithoutSplittingACharacter) {
    // The two runs place what follows just before the limit of 24: after 22 letters two code
    // points still fit, after 23 only one does.
    const std::string a22(22, 'a'), a23(23, 'a');
    const std::string megabyte(std::size_t(1) << 20, 'x');
    std::string korean;
    for (int i = 0; i < 30; ++i) korean += "\xea\xb0\x80";  // U+AC00
    // The limit counts code points, but the cut falls between whole characters as a reader sees
    // them. 23 letters, an e and a combining accent make 25 code points; cutting at 24 would strip
    // the accent, so the e goes too and 23 are left. The family is three emoji and two joiners: 20
    // + 5 = 25, so all five go. A flag is a pair, so after 22 letters the first one ends exactly
    // at 24 and the second is dropped.
    const struct {
        const char* what;
        std::string text, title;  // the scene title (24 code points) read back
    } cases[] = {
        {"short", "Park", "Park"},
        {"exactly 24", a23 + "b", a23 + "b"},
        {"25 letters", a23 + "bc", a23 + "b"},
        {"a megabyte", megabyte, std::string(24, 'x')},
        {"30 syllables of three bytes", korean, korean.substr(0, 24 * 3)},
        {"a letter and its accent across the limit", a23 + "e\xcc\x81", a23},
        {"an emoji and its skin tone within the limit", a22 + "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
         a22 + "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"},
        {"an emoji and its skin tone across the limit", a23 + "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", a23},
        {"a joined family across the limit",
         std::string(20, 'a') + "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
         std::string(20, 'a')},
        {"two flags, the second across the limit", a22 + "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5\xf0\x9f\x87\xb0\xf0\x9f\x87\xb7",
         a22 + "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh counter for every case, as the numbers must not add up over the table. The
        // megabyte gives 3, its title and two bubbles, while the 30 syllables give 1, since they
        // pass the title's 24 but not a bubble's 40.
        Trimmed trimmed;
        auto r = decodeScene(encode(hostile::sceneWithTexts(c.text, 2)), {.trimmed = &trimmed});
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->sSceneTitle, std::optional<std::string>(c.title));
        // Of the two bubbles' texts (40 code points), only the megabyte is too long.
        EXPECT_EQ(trimmed.texts, (c.title != c.text ? 1 : 0) + (c.text == megabyte ? 2 : 0));
    }
    // The bubble's field and the movie's title fields have their own lengths.
    auto bubbles = decodeScene(encode(hostile::sceneWithTexts(megabyte, 3)));
    ASSERT_TRUE(bubbles.ok());
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*bubbles->sSpeechBubbleText)[i], std::optional<std::string>(std::string(40, 'x')));
    MovieData m;
    m.sMovieTitle = megabyte;
    auto movie = decodeMovie(encode(m));
    ASSERT_TRUE(movie.ok());
    // A movie's title stops at 20 code points, four fewer than a scene's, so the two must not
    // share a constant.
    EXPECT_EQ(movie->sMovieTitle, std::optional<std::string>(std::string(20, 'x')));
}

TEST(ReadingWithinTheAppsLimits, AvatarPicturesOverThePixelBudgetAreLeftOutOnTheirHeader) {
    // The budget applies to each picture and not to their sum, as twenty at the limit are all
    // kept. 1024 * 2048 is 2,097,152 pixels; one more row makes 2,098,176 and is refused. 4096 *
    // 4096 is within the side limit but eight times the budget.
    const struct {
        const char* what;
        int width, height, count, kept;
    } cases[] = {
        {"twenty as a phone captures them", 200, 400, 20, 20},
        {"twenty as large as the budget takes", 1024, 2048, 20, 20},
        {"one a row over the budget", 1024, 2049, 1, 0},
        {"twenty at the side limit", 4096, 4096, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string picture = hostile::flatPicture(c.width, c.height, 0);
        SSaveData scene = hostile::sceneWithAvatars(c.count, picture);
        Trimmed trimmed;
        auto r = decodeScene(encode(scene), {.trimmed = &trimmed});
        ASSERT_TRUE(r.ok()) << r.error().message;
        // Counts the slots that still hold a picture. A picture left out becomes an empty slot and
        // not a removed one, so the avatars after it keep their index.
        EXPECT_EQ(std::count_if(r->SAvatarImage->begin(), r->SAvatarImage->end(), [](const auto& p) { return p.has_value(); }),
                  c.kept);
        EXPECT_EQ(trimmed.pictures, c.count - c.kept);
        // The rest of the scene is as it was: its thumbnail, its title, its avatars' places.
        EXPECT_EQ(r->SSceneImage, scene.SSceneImage);
        EXPECT_EQ(r->iCountAvatar, c.count);
        EXPECT_EQ(r->iAvatarX, scene.iAvatarX);
        EXPECT_TRUE(pictures::check(*r).ok());

        ASaveData avatar;
        avatar.SAvatarImage = picture;
        auto back = decodeAvatar(encode(avatar));
        ASSERT_TRUE(back.ok());
        // A single avatar's own record follows the same budget. Its picture is left out without
        // making the decode fail.
        EXPECT_EQ(back->SAvatarImage.has_value(), c.kept > 0);
    }
    // A picture past the side limit is no budget matter: the record breaks its limits, and the
    // lists set it aside whole, as before.
    auto wide = decodeScene(encode(hostile::sceneWithAvatars(1, hostile::flatPicture(4097, 8))));
    ASSERT_TRUE(wide.ok());
    // 4097 * 8 is only 32,776 pixels, far below the budget, so the decode lets the picture through
    // and it is `pictures::check` that has to object to the side.
    EXPECT_FALSE(pictures::check(*wide).ok());
}

} // namespace limits_cases
