// The record codec: the forms the writer chooses, and decoding of every accepted form.
#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace bb;

namespace {

// Counts overlapping matches too, because the search resumes one byte past the start of the last
// match, not past its end.
std::size_t countOf(const RecordBytes& bytes, const std::string& text) {
    RecordBytes needle(text.begin(), text.end());
    std::size_t n = 0;
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end()) {
        ++n;
        ++it;
    }
    return n;
}

// Bytes are appended one at a time, so zeros inside the list survive and 0xff becomes a single
// byte whatever the signedness of char.
std::string record(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

SSaveData sampleScene() {
    SSaveData s;
    // Init must run first: it creates the arrays that the lines below dereference.
    s.Init(20, 100);
    s.SSceneImage = "iVBORw0KGgo=";
    s.sSceneTitle = "Picnic \xF0\x9F\x8E\x88";
    s.iCountAvatar = 1;
    s.iCountSpeechBubble = 1;
    (*s.SAvatarImage)[0] = "AAAA";
    (*s.iAvatarX)[0] = -12;
    (*s.bMAvatar)[0] = true;
    (*s.sSpeechBubble)[0] = "G0010";
    (*s.sSpeechBubbleText)[0] = "";
    s.iPresetIndex = 2;
    s.iBackgroundIndex = -1;
    return s;
}

TEST(RecordCodec, AvatarSharesOneNoneMarker) {
    ASaveData a;
    a.sFace = "A0020";
    a.sMouth = "none";
    a.sEarring = "none";
    RecordBytes bytes = encode(a);
    // One BinaryObjectString "none" and one MemberReference to its id.
    EXPECT_EQ(countOf(bytes, record({4, 'n', 'o', 'n', 'e'})), 1u);
    // The end is moved back by one to leave out the literal's closing zero, which the stream does
    // not hold after the text.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin("\x04none"), std::end("\x04none") - 1);
    ASSERT_NE(at, bytes.end());
    // The four bytes before the length are the string's object id, lowest byte first. The search
    // below puts the id in one byte followed by three zeros, so it relies on ids under 256.
    std::int32_t noneId = at[-4] | at[-3] << 8;
    EXPECT_EQ(countOf(bytes, record({9, noneId, 0, 0, 0})), 1u);
    auto back = decodeAvatar(bytes);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, a);
}

TEST(RecordCodec, AvatarStreamStartsWithHeaderLibraryAndClass) {
    RecordBytes bytes = encode(ASaveData{});
    // The header takes 17 bytes, and the library record's type and id take 5 more, which makes 22.
    // The length byte comes next, then 70 bytes of name, so the class record starts at 22 + 71 =
    // 93.
    std::string head(bytes.begin(), bytes.begin() + 22);
    EXPECT_EQ(head, record({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0}));
    EXPECT_EQ(bytes[22], 70);  // the library name's length
    EXPECT_EQ(bytes[22 + 71], 5);  // ClassWithMembersAndTypes
    EXPECT_EQ(bytes.back(), 11);   // MessageEnd
}

TEST(RecordCodec, NullStringStaysNullAndEmptyStaysEmpty) {
    SSaveData s;
    s.Init(1, 1);
    s.sSceneTitle.reset();
    (*s.sEtc)[0] = "";
    auto back = decodeScene(encode(s));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_FALSE(back->sSceneTitle.has_value());
    // Asserted before the dereference below: an entry that came back null has no string to
    // compare.
    ASSERT_TRUE((*back->sEtc)[0].has_value());
    EXPECT_EQ(*(*back->sEtc)[0], "");
}

TEST(RecordCodec, ArrayRecordSizes) {
    SSaveData s;  // every array absent but the three set here
    s.sEtc.emplace(100);
    for (int i = 0; i < 3; ++i) (*s.sEtc)[i] = "D00" + std::to_string(i) + "0";
    s.iEtcX.emplace(100, 7);
    s.bMEtc.emplace(20, true);
    RecordBytes bytes = encode(s);
    // The string array holds its three strings and then one run of 97 nulls.
    std::string third = record({5}) + "D0020";
    auto at = std::search(bytes.begin(), bytes.end(), third.begin(), third.end());
    ASSERT_NE(at, bytes.end());
    // The match starts at the length byte, so the five letters fill at[1] to at[5] and the null
    // run begins at at[6]. Its count is 100 - 3 = 97.
    EXPECT_EQ(at[6], 13);
    EXPECT_EQ(at[7], 97);
    // Then the int array: 10 bytes of header and 400 of values.
    auto ints = at + 8;
    // The two low bytes of the array's id are taken from the stream itself, so the test does not
    // depend on which id the writer gave.
    EXPECT_EQ(std::string(ints, ints + 10), record({15, ints[1], ints[2], 0, 0, 100, 0, 0, 0, 8}));
    EXPECT_EQ(ints[10], 7);
    // Then the bool array: 10 bytes of header and 20 of values, and the end of the stream.
    auto bools = ints + 410;
    EXPECT_EQ(std::string(bools, bools + 10), record({15, bools[1], bools[2], 0, 0, 20, 0, 0, 0, 1}));
    EXPECT_EQ(bools[10], 1);
    // 10 + 20 bytes after its start the bool array is over, and exactly one byte must remain.
    EXPECT_EQ(bools + 30, bytes.end() - 1);
    EXPECT_EQ(bytes.back(), 11);
}

TEST(RecordCodec, NonAsciiLengthCountsBytes) {
    MovieData m;
    m.sMovieTitle = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters, six bytes
    RecordBytes bytes = encode(m);
    EXPECT_EQ(countOf(bytes, record({6}) + "\xE6\x97\xA5\xE6\x9C\xAC"), 1u);
    auto back = decodeMovie(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->sMovieTitle, m.sMovieTitle);
}

TEST(RecordCodec, ListCapacityFollowsGrowth) {
    struct Case {
        int frames;
        int capacity;
        std::string tail;  // what follows the last frame reference in the storage array
    };
    // Capacity starts at 4 and doubles when full, and the unused slots are written as one null
    // run: 5 frames give capacity 8 and a run of 3, while 4 or 8 frames fill the storage and leave
    // no run.
    for (const Case& c : {Case{0, 0, ""}, Case{1, 4, record({13, 3})}, Case{4, 4, ""}, Case{5, 8, record({13, 3})},
                          Case{8, 8, ""}, Case{9, 16, record({13, 7})}}) {
        SCOPED_TRACE(c.frames);
        MovieData m;
        // A new scene on each pass gives the frames separate identities, so none is written as a
        // copy of another.
        for (int i = 0; i < c.frames; ++i) m.L_FrameData->add(SSaveData{});
        EXPECT_EQ(m.L_FrameData->capacity(), c.capacity);
        EXPECT_EQ(m.L_FrameData->version(), c.frames);
        RecordBytes bytes = encode(m);
        std::string arrayHead = record({7, 5, 0, 0, 0, 0, 1, 0, 0, 0, c.capacity, 0, 0, 0, 4, 9}) + "SSaveData";
        auto at = std::search(bytes.begin(), bytes.end(), arrayHead.begin(), arrayHead.end());
        ASSERT_NE(at, bytes.end());
        // Skips the four-byte library id after the class name, then five bytes for each frame
        // reference. With 5 frames that is 4 + 25 = 29 bytes past the head.
        auto afterRefs = at + static_cast<long>(arrayHead.size()) + 4 + 5 * c.frames;
        EXPECT_EQ(std::string(afterRefs, afterRefs + static_cast<long>(c.tail.size())), c.tail);
        auto back = decodeMovie(bytes);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back->L_FrameData->capacity(), c.capacity);
        // Equal bytes show that the decoded list kept what the writer needs, including its
        // capacity and version, and not just its frames.
        EXPECT_EQ(encode(*back), bytes);
    }
}

TEST(RecordCodec, AThousandCopiesOfALargeFrameCostOneFrameAndFiveBytesEach) {
    // The buffer is sized ahead from the record: a copied frame counts once, or a movie of many
    // copies of a large scene (read whole to be retitled) would ask for gigabytes.
    SSaveData big;
    big.SSceneImage = std::string(std::size_t(4) << 20, 'A');
    MovieData m;
    // One shared pointer is added a thousand times. Passing the scene by value would make a
    // separate frame of each add.
    const auto frame = std::make_shared<const SSaveData>(big);
    for (int i = 0; i < 1000; ++i) m.L_FrameData->add(frame);
    const RecordBytes bytes = encode(m);
    // The allowance is the picture once, 5000 bytes of references, and 4096 for the remaining
    // records.
    EXPECT_LT(bytes.size(), big.SSceneImage->size() + 5 * 1000 + 4096);
    EXPECT_LT(bytes.capacity(), 2 * bytes.size());
}

TEST(RecordCodec, CopiedFrameIsWrittenOnceAndReadBackShared) {
    MovieData m;
    auto a = std::make_shared<const SSaveData>(sampleScene());
    m.L_FrameData->add(a);
    m.L_FrameData->insert(1, (*m.L_FrameData)[0]);
    m.L_FrameData->add(SSaveData{});
    RecordBytes bytes = encode(m);
    EXPECT_EQ(countOf(bytes, "Picnic"), 1u);
    auto back = decodeMovie(bytes);
    ASSERT_TRUE(back.ok()) << back.error().message;
    ASSERT_EQ(back->L_FrameData->size(), 3u);
    // Frames are compared here as pointers, which proves sharing; the dereferenced comparison
    // further down checks the contents.
    EXPECT_EQ((*back->L_FrameData)[0], (*back->L_FrameData)[1]);
    EXPECT_NE((*back->L_FrameData)[0], (*back->L_FrameData)[2]);
    EXPECT_EQ(*(*back->L_FrameData)[0], *a);
    EXPECT_EQ(*back, m);
}

TEST(RecordCodec, RoundTripsEveryRecordKind) {
    ASaveData a;
    a.sPose = "I0010";
    a.sHat = "none";
    a.bMirror = true;
    a.iColorHairTIndex = -1;
    // Longer than 127 bytes, so the length prefix needs more than one byte: 5000 is written as
    // 0x88 0x27.
    a.SAvatarImage = std::string(5000, 'Q');
    MovieData m;
    m.sMovieTitle.reset();
    m.L_FrameData.reset();
    for (const AnyRecord& r : {AnyRecord{a}, AnyRecord{ASaveData{}}, AnyRecord{sampleScene()}, AnyRecord{SSaveData{}},
                               AnyRecord{m}, AnyRecord{MovieData{}}}) {
        RecordBytes bytes = encode(r);
        auto back = decodeAny(bytes);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_TRUE(*back == r);
        EXPECT_EQ(encode(*back), bytes);
    }
}

TEST(RecordCodec, PaddingAfterTheStreamIsIgnored) {
    RecordBytes bytes = encode(sampleScene());
    RecordBytes padded = bytes;
    // At least doubles the size with zeros, so the decoder has to stop at the end record and not
    // at the end of the buffer.
    padded.resize(std::max<std::size_t>(256, bytes.size() * 2), 0);
    auto a = decodeScene(bytes), b = decodeScene(padded);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(*a, *b);
}

TEST(RecordCodec, InitAllocatesEmptyArrays) {
    SSaveData s;
    s.Init(20, 100);
    EXPECT_EQ(s.SAvatarImage->size(), 20u);
    EXPECT_EQ(s.bMAvatar->size(), 20u);
    EXPECT_EQ(s.sFont->size(), 100u);
    EXPECT_EQ(s.iFontZ->size(), 100u);
    EXPECT_FALSE((*s.sEtc)[99].has_value());
    EXPECT_EQ((*s.iPetY)[0], 0);
    int arrays = 0;
    SSaveData::forEachMember(s, [&](std::string_view, const auto& f) {
        // Plain integers have no has_value, and optional strings have one but are not arrays, so
        // both are left out before counting.
        if constexpr (!std::is_same_v<std::decay_t<decltype(f)>, std::int32_t> &&
                      !std::is_same_v<std::decay_t<decltype(f)>, OptString>)
            arrays += f.has_value();
    });
    EXPECT_EQ(arrays, 31);
}

TEST(FrameList, EditsCountAsTheListClassDoes) {
    FrameList l;
    for (int i = 0; i < 6; ++i) l.add(SSaveData{});
    EXPECT_EQ(l.capacity(), 8);
    l.insert(3, l[2]);
    l.removeAt(0);
    l.set(1, l[2]);
    EXPECT_EQ(l.size(), 6u);
    // Six adds, one insert, one removal and one set make nine edits; clear then counts as the
    // tenth.
    EXPECT_EQ(l.version(), 9);
    l.clear();
    EXPECT_EQ(l.capacity(), 8);  // storage is kept
    EXPECT_EQ(l.version(), 10);
    EXPECT_THROW(l.add(FrameList::Frame{}), std::invalid_argument);
    // The list is still empty here, since clear removed the frames and the rejected null frame was
    // not added.
    EXPECT_THROW(l.removeAt(0), std::out_of_range);
}

TEST(ASaveData, DefaultsAndClone) {
    ASaveData a;
    EXPECT_FALSE(a.sFace.has_value());
    EXPECT_EQ(a.iColorEyeOddIndex, -1);
    EXPECT_EQ(a.iColorPoseIndex, 3);
    EXPECT_EQ(a.iLayerHairAdd, 1);
    a.sFace = "A0020";
    ASaveData b = a.Clone();
    // Changing the clone must leave the source's text as it was.
    b.sFace = "A0030";
    EXPECT_EQ(*a.sFace, "A0020");
}

} // namespace

namespace {

TEST(RecordCodec, MalformedUtf8IsWrittenAsReplacementCharacters) {
    MovieData m;
    // The literal is split because a hex escape would take the following B as another digit. 0xff
    // cannot occur in UTF-8, and 0xc3 starts a two-byte character that the string ends before
    // completing.
    m.sMovieTitle = std::string("A\xff" "B\xc3", 4);
    auto back = decodeMovie(encode(m));
    ASSERT_TRUE(back.ok()) << back.error().message;
    // Each bad byte becomes one U+FFFD, three bytes long, so the four-byte title comes back as
    // eight bytes with A and B intact.
    EXPECT_EQ(*back->sMovieTitle, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
}

} // namespace
