// Member types beyond the first files' ints, bools, texts and their arrays: every primitive type
// of the format read past where a record does not know the member, members of every shape read
// past when whole and refused when not, and the members added for scale, rotation and frame
// lengths: read, written, kept in range, and absent in files without them.
#include "HostileFiles.h"

#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace bb;

namespace {

using hostile::S;
using hostile::withLibrary;

// Gives the four bytes of a float as the stream holds them. `memcpy` takes over the bit pattern,
// where a cast to an integer would convert the value and turn 1.5 into 1.
S f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return S{}.i32(static_cast<std::int32_t>(u));
}
// A reference to another object, which may stand later in the stream. Most cases use it to put a
// member's value in `after`.
S ref(std::int32_t id) { return S{}.u8(9).i32(id); }

// A scene (id 1) whose class has iCountEtc, 5, and then the members given: their names, their
// type bytes, their type information and their values; `after` holds the objects that follow.
struct Members {
    std::vector<std::string> names;
    // These four have to agree with `names`: one type byte for each name, in the same order, and
    // information only for the types that have any. Type 0 and type 7 take one primitive code, 3
    // takes a class name, 4 a class name and a library id, while 1, 2, 5 and 6 take nothing. A
    // mismatch shifts every byte that follows.
    std::string types, infos, values, after;
};

// Nothing here checks the pieces, so a case can be broken on purpose. Objects in `after` should
// use ids from 3 up, as 1 is the scene and 2 the library.
RecordBytes sceneWith(const Members& m) {
    S s = withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(static_cast<std::int32_t>(1 + m.names.size())).str("iCountEtc");
    for (const auto& n : m.names) s.str(n);
    // The format groups by kind and not by member: all type bytes, then all type information, then
    // the library id, then all values. The known member comes first in each group with type 0,
    // code 8 and value 5, so the tests can check that 5 whatever follows it.
    s.u8(0).raw(m.types).u8(8).raw(m.infos).i32(2).i32(5).raw(m.values).raw(m.after).u8(11);
    return s.bytes();
}

// Makes a message for either outcome, since a result that decoded has no error to print.
std::string describe(const Result<SSaveData>& r) { return r.ok() ? "decoded" : r.error().message; }

// A primitive type by its code in the stream, with sample bytes for one value. `error` is looked
// at only when `malformed` is not empty.
struct Primitive {
    const char* what;
    std::uint8_t code;
    std::string value;      // one value's bytes
    std::string malformed;  // a value the format's readers refuse, or empty
    const char* error;
};

// An unknown member can only be skipped if its exact size is known, so each type is read once as a
// plain member and once as an array. A wrong size would leave the reader in the middle of a value
// and spoil the records after it.
TEST(MemberTypes, EveryPrimitiveTypeIsReadPastAsAMemberAndAnArray) {
    // Types with an empty `malformed` accept any bits of their width. Wide values are written low
    // half first: 0 and then 0x400a0000 is the double 3.25. A char takes as many bytes as its
    // UTF-8 form, two for c3 a9, and a decimal is text with a length, which allows no exponent.
    // The refused DateTime has its two top bits clear and 2^62 - 1 ticks, beyond the last tick of
    // the year 9999.
    const std::vector<Primitive> types = {
        {"bool", 1, S{}.u8(1).b, S{}.u8(2).b, "neither 0 nor 1"},
        {"byte", 2, S{}.u8(0xff).b, "", ""},
        {"char", 3, "\xc3\xa9", "\xff", "a char that is not"},
        {"decimal", 5, S{}.str("-12.75").b, S{}.str("1e5").b, "not a number"},
        {"double", 6, S{}.i32(0).i32(0x400a0000).b, "", ""},
        {"short", 7, S{}.u8(1).u8(0x80).b, "", ""},
        {"int", 8, S{}.i32(-7).b, "", ""},
        {"long", 9, S{}.i32(-1).i32(-1).b, "", ""},
        {"sbyte", 10, S{}.u8(0x80).b, "", ""},
        {"float", 11, f32(1.5f).b, "", ""},
        {"TimeSpan", 12, S{}.i32(30000000).i32(0).b, "", ""},
        {"DateTime", 13, S{}.i32(0).i32(0x08d9'0000).b, S{}.i32(-1).i32(0x3fffffff).b, "past the year 9999"},
        {"ushort", 14, S{}.u8(0xff).u8(0xff).b, "", ""},
        {"uint", 15, S{}.i32(-1).b, "", ""},
        {"ulong", 16, S{}.i32(-1).i32(-1).b, "", ""},
    };
    for (const Primitive& t : types) {
        SCOPED_TRACE(t.what);
        // Builds a scene with both uses of the value: `xOne` holds it inline, and `xMany` refers
        // to object 3, an array holding it twice. Two elements make a wrong width show inside the
        // array too.
        const auto with = [&](const std::string& v) {
            const std::string code(1, static_cast<char>(t.code));
            return sceneWith({{"xOne", "xMany"},
                              S{}.u8(0).u8(7).b,
                              code + code,
                              v + ref(3).b,
                              S{}.u8(15).i32(3).i32(2).raw(code).raw(v).raw(v).b});
        };
        auto r = decodeScene(with(t.value), {.whole = true});
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->iCountEtc, 5);
        // Where every bit pattern is a value there is nothing to refuse, so the second decode is
        // skipped.
        if (!t.malformed.empty()) {
            auto bad = decodeScene(with(t.malformed));
            ASSERT_FALSE(bad.ok());
            EXPECT_NE(bad.error().message.find(t.error), std::string::npos) << bad.error().message;
        }
    }
    // Null (17) and String (18) name no type a member or an array may have.
    for (int code : {17, 18, 4}) {
        // No value follows the type information, so the refusal has to come from the code itself.
        // Code 4 is the gap between 3 and 5 in the table above.
        auto r = decodeScene(sceneWith({{"x"}, S{}.u8(0).b, std::string(1, static_cast<char>(code)), "", ""}));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find("unsupported primitive type " + std::to_string(code)), std::string::npos)
            << r.error().message;
    }
}

// The pieces of a scene with one unknown member, and what reading it should come to.
struct Shape {
    const char* what;
    Members members;
    const char* error;  // empty: read past; else a part of the message refusing it
};

// Skipping is not ignoring: an unknown member is still followed through all it refers to, and its
// declared type is compared with what is found there.
TEST(MemberTypes, UnknownMembersOfEveryShapeAreReadPastWhenWholeAndRefusedWhenNot) {
    const std::string later = S{}.str("Later").i32(2).b;  // a class of the record's library
    const std::string list = "System.Collections.Generic.List`1[[System.Int32]]";
    // Some of the shapes need care in the reader. The class that refers to itself must not make
    // the check run forever, so a cycle is allowed here. The rectangular array has 2 * 3 = 6
    // values after its two lengths, and a lower bound adds one more number after the length.
    // 0x10000 * 0x10000 is 2^32, which becomes 0 in 32 bits, so the product has to be formed in a
    // wider type. The float array cut short claims 8 bytes where 5 are left, the end record
    // included.
    const std::vector<Shape> shapes = {
        {"a string", {{"x"}, "\x01", "", S{}.u8(6).i32(3).str("later").b, ""}, ""},
        {"a string array with a run of nulls",
         {{"x"}, "\x06", "", ref(3).b, S{}.u8(17).i32(3).i32(4).u8(6).i32(4).str("a").u8(13).u8(3).b}, ""},
        {"an object holding a typed float", {{"x"}, "\x02", "", S{}.u8(8).u8(11).raw(f32(2.5f).b).b, ""}, ""},
        {"an object array of mixed things",
         {{"x"}, "\x05", "", ref(3).b, S{}.u8(16).i32(3).i32(4).u8(8).u8(8).i32(7).u8(6).i32(4).str("two").u8(10).raw(ref(1).b).b},
         ""},
        {"a class that refers to itself and to the record",
         {{"x"}, "\x04", later, ref(3).b,
          S{}.u8(5).i32(3).str("Later").i32(3).str("self").str("n").str("root").u8(4).u8(0).u8(2).raw(later).u8(8)
              .i32(2).raw(ref(3).b).i32(1).raw(ref(1).b).b},
         ""},
        {"a list of the platform",
         {{"x"}, "\x03", S{}.str(list).b, ref(3).b,
          S{}.u8(4).i32(3).str(list).i32(2).str("_items").str("_size").u8(7).u8(0).u8(8).u8(8).raw(ref(4).b).i32(1)
              .u8(15).i32(4).i32(1).u8(8).i32(9).b},
         ""},
        {"a jagged array",
         {{"x"}, "\x03", S{}.str("System.Int32[][]").b, ref(3).b,
          S{}.u8(7).i32(3).u8(1).i32(1).i32(2).u8(7).u8(8).raw(ref(4).b).u8(10).u8(15).i32(4).i32(1).u8(8).i32(5).b},
         ""},
        {"a rectangular array",
         {{"x"}, "\x03", S{}.str("System.Int32[,]").b, ref(3).b,
          S{}.u8(7).i32(3).u8(2).i32(2).i32(2).i32(3).u8(0).u8(8).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).b},
         ""},
        {"an array with a lower bound",
         {{"x"}, "\x03", S{}.str("System.Single[*]").b, ref(3).b,
          S{}.u8(7).i32(3).u8(3).i32(1).i32(2).i32(1).u8(0).u8(11).raw(f32(1).b).raw(f32(2).b).b},
         ""},
        {"null", {{"x"}, "\x04", later, S{}.u8(10).b, ""}, ""},
        {"a reference to nothing", {{"x"}, "\x02", "", ref(42).b, ""}, "unknown member x of SSaveData refers to object 42"},
        {"a class whose member refers to nothing",
         {{"x"}, "\x04", later, ref(3).b, S{}.u8(5).i32(3).str("Later").i32(1).str("next").u8(2).i32(2).raw(ref(42).b).b},
         "leads to member next of Later"},
        {"an object array whose element refers to nothing",
         {{"x"}, "\x05", "", ref(3).b, S{}.u8(16).i32(3).i32(2).u8(10).raw(ref(42).b).b}, "element 1"},
        {"a string member holding an int array",
         {{"x"}, "\x01", "", ref(3).b, S{}.u8(15).i32(3).i32(1).u8(8).i32(1).b}, "where its type says a string"},
        {"an int array member holding a float array",
         {{"x"}, "\x07", "\x08", ref(3).b, S{}.u8(15).i32(3).i32(1).u8(11).raw(f32(1).b).b},
         "refers to a float array where its type says an int array"},
        {"a string member holding a typed primitive", {{"x"}, "\x01", "", S{}.u8(8).u8(8).i32(1).b, ""},
         "holds a primitive value"},
        {"a rectangular array of more elements than there can be",
         {{"x"}, "\x03", S{}.str("System.String[,]").b, ref(3).b,
          S{}.u8(7).i32(3).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(1).b},
         "more than 2^31 - 1"},
        {"a float array cut short", {{"x"}, "\x07", "\x0b", ref(3).b, S{}.u8(15).i32(3).i32(2).u8(11).i32(0).b},
         "longer than the file"},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        auto r = decodeScene(sceneWith(s.members));
        // An empty text means that the shape is to be read past; the test looks at its first
        // character, which is then the terminator.
        if (!*s.error) {
            ASSERT_TRUE(r.ok()) << r.error().message;
            // The known member next to the unknown one must come through unchanged.
            EXPECT_EQ(r->iCountEtc, 5);
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(s.error), std::string::npos) << r.error().message;
        EXPECT_EQ(r.error().message.rfind("byte ", 0), 0u) << r.error().message;
    }

    // A later version adds a few members; a class of hundreds the record does not know is no record.
    for (int unknown : {256, 257}) {
        Members many;
        // Each member is a bool with the value false, so it adds exactly one byte to each of the
        // three groups. The names have to differ from each other and from the scene's own members.
        for (int i = 0; i < unknown; ++i) {
            many.names.push_back("x" + std::to_string(i));
            // A character is appended here and not a string literal: "\x00" would count as an
            // empty string and add nothing.
            many.types += '\x00';
            many.infos += '\x01';
            many.values += '\x00';
        }
        auto r = decodeScene(sceneWith(many));
        // The limit is 256 unknown members. `iCountEtc` does not count towards it, so the class
        // that is accepted has 257 members in all.
        EXPECT_EQ(r.ok(), unknown == 256) << describe(r);
        if (!r.ok()) {
            EXPECT_NE(r.error().message.find("more than a later version"), std::string::npos);
        }
    }
}

// Reading past is for names the record does not have. A name it does have must come with the right
// type, or data would be lost without a word.
TEST(MemberTypes, AKnownMemberOfAnotherTypeIsStillRefused) {
    // The arrays are empty, so no value can be at fault and the type alone has to decide. The
    // third case declares a float array correctly and refers to an int array; that shows only when
    // the reference is followed, hence its different message.
    const struct {
        const char* what;
        Members members;
        const char* error;
    } cases[] = {
        {"doubles for scales", {{"fEtcScale"}, "\x07", "\x06", ref(3).b, S{}.u8(15).i32(3).i32(0).u8(6).b},
         "fEtcScale of SSaveData has type double array, expected float array"},
        {"ints for scales", {{"fEtcScale"}, "\x07", "\x08", ref(3).b, S{}.u8(15).i32(3).i32(0).u8(8).b},
         "has type int array, expected float array"},
        {"a float array member holding an int array",
         {{"fEtcScale"}, "\x07", "\x0b", ref(3).b, S{}.u8(15).i32(3).i32(0).u8(8).b}, "not a float array"},
        {"one float for scales", {{"fEtcScale"}, S{}.u8(0).b, "\x0b", f32(1).b, ""}, "has type float, expected float array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = decodeScene(sceneWith(c.members));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
    }
}

// A scene whose scales and rotations all lie within the range that reading keeps, with 0.3 and 180
// right at its ends, so that it can be compared after a round trip without any change.
SSaveData turnedScene() {
    SSaveData s;
    s.Init(20, 100);
    // Separate from `Init`, which leaves these arrays absent; the sizes should match so that each
    // object has an entry. The indices set below stay under the counts of one avatar and two
    // animals.
    s.InitScaleRotation(20, 100);
    s.iCountAvatar = 1;
    s.iCountPet = 2;
    (*s.fAvatarScale)[0] = 2.5f;
    (*s.fAvatarRotation)[0] = -90.0f;
    (*s.fPetScale)[1] = 0.3f;
    (*s.fPetRotation)[1] = 180.0f;
    return s;
}

// Searches the raw bytes, which works because the stream holds member names as plain text. It
// tells whether a member was written at all, which a decoded record cannot show: null and absent
// look the same there.
bool holds(const RecordBytes& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(AddedMembers, ScenesWithAndWithoutScaleAndRotation) {
    SSaveData before;
    before.Init(20, 100);
    before.iCountEtc = 3;
    const RecordBytes old = encode(before);
    EXPECT_FALSE(holds(old, "fAvatarScale"));  // written as the first files were
    auto plain = decodeScene(old);
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    // The missing array stays missing and is not filled with defaults, so writing the scene again
    // does not add the members to it.
    EXPECT_FALSE(plain->fEtcScale.has_value());
    // Code that draws an object should go through these two and not index the arrays: they answer
    // 1 and 0 where there is no entry.
    EXPECT_EQ(SSaveData::scaleAt(plain->fEtcScale, 2), 1.0f);
    EXPECT_EQ(SSaveData::rotationAt(plain->fEtcRotation, 2), 0.0f);

    const SSaveData turned = turnedScene();
    const RecordBytes bytes = encode(turned);
    EXPECT_TRUE(holds(bytes, "fSpeechBubbleRotation"));
    auto back = decodeScene(bytes);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, turned);
    EXPECT_EQ(SSaveData::scaleAt(back->fAvatarScale, 0), 2.5f);
    EXPECT_EQ(SSaveData::rotationAt(back->fPetRotation, 1), 180.0f);
    // Equal records must give equal bytes, so opening and saving a scene leaves the file
    // unchanged.
    EXPECT_EQ(encode(*back), bytes);

    // One added array is enough for all of them to be written; the others are null and absent.
    SSaveData one;
    one.Init(2, 3);
    one.iCountEtc = 3;
    one.fEtcScale.emplace(std::vector<float>{1.5f});  // shorter than its kind's objects
    auto shortOne = decodeScene(encode(one));
    ASSERT_TRUE(shortOne.ok());
    // The array with one entry is not padded to the three objects on the way, and the arrays that
    // were null come back as absent.
    EXPECT_EQ(*shortOne, one);
    EXPECT_EQ(SSaveData::scaleAt(shortOne->fEtcScale, 0), 1.5f);
    // Index 2 lies past the only entry and gives the default scale, not an access outside the
    // array.
    EXPECT_EQ(SSaveData::scaleAt(shortOne->fEtcScale, 2), 1.0f);
    EXPECT_FALSE(shortOne->fFontRotation.has_value());

    // Read as the app reads, the arrays keep the entries of their kind's limit.
    SSaveData over;
    // Two avatar arrays have 25 - 20 = 5 entries too many and ten others have 150 - 100 = 50, so
    // 10 + 500 = 510 entries are left out.
    over.InitScaleRotation(25, 150);
    limits::Trimmed trimmed;
    auto kept = decodeScene(encode(over), {.trimmed = &trimmed});
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->fAvatarRotation->size(), 20u);
    EXPECT_EQ(kept->fFontScale->size(), 100u);
    EXPECT_EQ(trimmed.entries, 2 * 5 + 10 * 50);
}

TEST(AddedMembers, ScalesAndRotationsAreKeptInRangeOnReading) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Scales are held between 0.3 and 3. Those that are not finite become 1, even minus infinity,
    // so that test has to come before the clamping. Rotations wrap by full turns into the range
    // above -180 and up to 180: 540 - 360 = 180, 190 - 360 = -170, -719.5 + 720 = 0.5, and -180
    // becomes 180. Those that are not finite become 0.
    const struct {
        float scale, keptScale, rotation, keptRotation;
    } cases[] = {
        {1.5f, 1.5f, 45.0f, 45.0f},     {10.0f, 3.0f, 540.0f, 180.0f},  {0.1f, 0.3f, -180.0f, 180.0f},
        {-2.0f, 0.3f, 190.0f, -170.0f}, {kNaN, 1.0f, -190.0f, 170.0f},  {kInf, 1.0f, kNaN, 0.0f},
        {-kInf, 1.0f, -kInf, 0.0f},     {3.0f, 3.0f, 180.0f, 180.0f},   {0.3f, 0.3f, -719.5f, 0.5f},
    };
    SSaveData s;
    // No avatars and one entry for each case; nine are far below the limit of 100, so the app's
    // reading cuts none of them.
    s.InitScaleRotation(0, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        (*s.fCartoonScale)[i] = cases[i].scale;
        (*s.fCartoonRotation)[i] = cases[i].rotation;
    }
    // Both ways of reading have to bring the values into range: `whole` lifts the limits on size,
    // not those on the values.
    for (Reading reading : {Reading{}, Reading{.whole = true}}) {
        auto r = decodeScene(encode(s), reading);
        ASSERT_TRUE(r.ok()) << r.error().message;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            // Exact comparison is right here, as the results are the same float constants or can
            // be represented exactly. It would also expose a NaN that was kept, since NaN equals
            // nothing.
            EXPECT_EQ((*r->fCartoonScale)[i], cases[i].keptScale);
            EXPECT_EQ((*r->fCartoonRotation)[i], cases[i].keptRotation);
        }
        // What reading keeps reads back the same and writes the same bytes.
        EXPECT_EQ(decodeScene(encode(*r), reading).value(), *r);
    }
}

TEST(AddedMembers, MoviesWithAndWithoutFrameLengths) {
    MovieData m;
    // The frames are empty scenes, as only their number and their lengths matter here.
    for (int i = 0; i < 3; ++i) m.L_FrameData->add(SSaveData{});
    const RecordBytes old = encode(m);
    EXPECT_FALSE(holds(old, "iFrameLength"));
    auto plain = decodeMovie(old);
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->iFrameLength.has_value());
    EXPECT_EQ(plain->frameLength(0), MovieData::kNoLength);

    m.setFrameLength(1, 6);
    // Setting a length creates the array and extends it just as far as the index: frame 0 gets a
    // 0, which stands for no length, and frame 2 gets no entry.
    EXPECT_EQ(*m.iFrameLength, (std::vector<std::int32_t>{0, 6}));
    m.setFrameLength(0, 4);  // no button gives 4 seconds
    // A length that is not offered is not stored, so the frame stays without one.
    EXPECT_EQ(m.frameLength(0), MovieData::kNoLength);
    auto timed = decodeMovie(encode(m));
    ASSERT_TRUE(timed.ok()) << timed.error().message;
    EXPECT_EQ(*timed, m);
    EXPECT_EQ(timed->frameLength(1), 6);
    EXPECT_EQ(timed->frameLength(2), MovieData::kNoLength);  // past the array

    // Lengths the player has no button for read as none.
    m.iFrameLength = std::vector<std::int32_t>{1, 2, 3, 6, 4, -1, 0, 5000};
    auto kept = decodeMovie(encode(m), {.whole = true});
    ASSERT_TRUE(kept.ok());
    // 1, 2, 3 and 6 are the lengths that are kept; the others become 0 in their place, so that the
    // later entries still belong to the same frames. The array has more entries than the movie has
    // frames, and that is no error.
    EXPECT_EQ(*kept->iFrameLength, (std::vector<std::int32_t>{1, 2, 3, 6, 0, 0, 0, 0}));

    // A movie's frames share one class record: one frame with scale and rotation gives it to all,
    // and the frames without read theirs as absent.
    MovieData mixed;
    // The order matters: the first frame has no scales, so the class record the frames share
    // cannot be made from the first frame alone.
    mixed.L_FrameData->add(SSaveData{});
    mixed.L_FrameData->add(turnedScene());
    auto both = decodeMovie(encode(mixed));
    ASSERT_TRUE(both.ok()) << both.error().message;
    EXPECT_EQ(*both, mixed);
    // The first frame carries the members as nulls in the file, and these have to read as absent
    // and not as empty arrays, or the comparison above would fail.
    EXPECT_FALSE((*both->L_FrameData)[0]->fAvatarScale.has_value());
    EXPECT_FALSE(both->iFrameLength.has_value());
}

} // namespace
