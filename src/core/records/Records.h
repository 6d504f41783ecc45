#pragma once
// The three saved records: an avatar, a scene and a movie. They are plain values; the codec in
// RecordCodec.h maps them to and from the record files by member name, in declaration order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

/// A text that may be absent: a record keeps "no text" (null) apart from the empty text.
using OptString = std::optional<std::string>;
/// Arrays may be absent too; a record written by the app always has them.
using IntArray = std::optional<std::vector<std::int32_t>>;
using BoolArray = std::optional<std::vector<bool>>;
using FloatArray = std::optional<std::vector<float>>;
using StringArray = std::optional<std::vector<OptString>>;

/// An avatar: the codes of the parts worn, the colours, the mirror flag, the layer switches and
/// the avatar's picture (Base64 text of a PNG file).
struct ASaveData {
    OptString sHairBack;
    OptString sFace;
    OptString sFaceAdorment;
    OptString sEyebrow;
    OptString sEye;
    OptString sMouth;
    OptString sPose;
    OptString sHairFront;
    OptString sHairAdd;
    OptString sGlass;
    OptString sHat;
    OptString sEarring;
    std::int32_t iColorSkinIndex = 0;
    std::int32_t iColorEyeIndex = 0;
    std::int32_t iColorEyeOddIndex = -1;
    std::int32_t iColorHairIndex = 0;
    std::int32_t iColorHairTIndex = 0;
    std::int32_t iColorPoseIndex = 3;
    std::int32_t iColorPoseSIndex = 0;
    std::int32_t iColorPoseTIndex = 0;
    std::int32_t iColorHatIndex = 0;
    bool bMirror = false;
    std::int32_t iLayerHairAdd = 1;
    std::int32_t iLayerEyebrow = 0;
    std::int32_t iLayerEarring = 0;
    std::int32_t iLayerGlass = 0;
    OptString SAvatarImage;

    static constexpr std::string_view kClassName = "ASaveData";
    /// The marker of an optional part that is not worn.
    static constexpr std::string_view kNone = "none";

    /// A new record with every field copied.
    ASaveData Clone() const { return *this; }

    bool operator==(const ASaveData&) const = default;

    /// Calls f(name, field) for every member of the first record files, in declaration order.
    template <typename Self, typename F>
    static void forEachMember(Self& r, F&& f) {
        f("sHairBack", r.sHairBack);
        f("sFace", r.sFace);
        f("sFaceAdorment", r.sFaceAdorment);
        f("sEyebrow", r.sEyebrow);
        f("sEye", r.sEye);
        f("sMouth", r.sMouth);
        f("sPose", r.sPose);
        f("sHairFront", r.sHairFront);
        f("sHairAdd", r.sHairAdd);
        f("sGlass", r.sGlass);
        f("sHat", r.sHat);
        f("sEarring", r.sEarring);
        f("iColorSkinIndex", r.iColorSkinIndex);
        f("iColorEyeIndex", r.iColorEyeIndex);
        f("iColorEyeOddIndex", r.iColorEyeOddIndex);
        f("iColorHairIndex", r.iColorHairIndex);
        f("iColorHairTIndex", r.iColorHairTIndex);
        f("iColorPoseIndex", r.iColorPoseIndex);
        f("iColorPoseSIndex", r.iColorPoseSIndex);
        f("iColorPoseTIndex", r.iColorPoseTIndex);
        f("iColorHatIndex", r.iColorHatIndex);
        f("bMirror", r.bMirror);
        f("iLayerHairAdd", r.iLayerHairAdd);
        f("iLayerEyebrow", r.iLayerEyebrow);
        f("iLayerEarring", r.iLayerEarring);
        f("iLayerGlass", r.iLayerGlass);
        f("SAvatarImage", r.SAvatarImage);
    }
    /// The members added since (see SSaveData::forEachAddedMember): none yet.
    template <typename Self, typename F>
    static void forEachAddedMember(Self&, F&&) {}
};

/// A scene: its thumbnail and title, the backdrop, and every placed object by category. Entry i
/// of a category's arrays describes the i-th object of that category.
struct SSaveData {
    OptString SSceneImage;
    OptString sSceneTitle;
    std::int32_t iCountAvatar = 0;
    std::int32_t iCountEtc = 0;
    std::int32_t iCountPet = 0;
    std::int32_t iCountCartoon = 0;
    std::int32_t iCountSpeechBubble = 0;
    std::int32_t iCountFont = 0;
    std::int32_t iPresetIndex = -1;
    std::int32_t iBackgroundIndex = 0;
    StringArray SAvatarImage;
    IntArray iAvatarX;
    IntArray iAvatarY;
    IntArray iAvatarZ;
    BoolArray bMAvatar;
    StringArray sEtc;
    StringArray sPet;
    StringArray sCartoon;
    StringArray sSpeechBubble;
    StringArray sSpeechBubbleText;
    StringArray sFont;
    IntArray iEtcX;
    IntArray iPetX;
    IntArray iCartoonX;
    IntArray iSpeechBubbleX;
    IntArray iFontX;
    IntArray iEtcY;
    IntArray iPetY;
    IntArray iCartoonY;
    IntArray iSpeechBubbleY;
    IntArray iFontY;
    IntArray iEtcZ;
    IntArray iPetZ;
    IntArray iCartoonZ;
    IntArray iSpeechBubbleZ;
    IntArray iFontZ;
    BoolArray bMEtc;
    BoolArray bMPet;
    BoolArray bMCartoon;
    BoolArray bMSpeechBubble;
    BoolArray bMFont;
    // Added since the first record files: each object's scale (1 is its drawn size) and rotation
    // in degrees (0 upright), per kind like the positions. A file without them, or an
    // array shorter than its kind's objects, means 1 and 0: read them through scaleAt/rotationAt.
    FloatArray fAvatarScale;
    FloatArray fAvatarRotation;
    FloatArray fEtcScale;
    FloatArray fPetScale;
    FloatArray fCartoonScale;
    FloatArray fSpeechBubbleScale;
    FloatArray fFontScale;
    FloatArray fEtcRotation;
    FloatArray fPetRotation;
    FloatArray fCartoonRotation;
    FloatArray fSpeechBubbleRotation;
    FloatArray fFontRotation;

    static constexpr std::string_view kClassName = "SSaveData";

    /// An object's scale when the record says none, and the range a read scale is kept in.
    static constexpr float kDefaultScale = 1.0f;
    static constexpr float kMinScale = 0.3f;
    static constexpr float kMaxScale = 3.0f;
    /// An object's rotation when the record says none; rotations are kept in (-180, 180].
    static constexpr float kDefaultRotation = 0.0f;

    /// Allocates the five avatar arrays with iParam1 entries and the twenty-six item arrays with
    /// iParam2 entries, all empty (no text, 0, false). The app always passes 20 and 100.
    void Init(int iParam1, int iParam2);
    /// Allocates the two avatar arrays with iParam1 entries and the ten item arrays with iParam2
    /// entries of scale (all 1) and rotation (all 0). A scene that holds them is written with them.
    void InitScaleRotation(int iParam1, int iParam2);

    /// Object i's scale or rotation in one of the arrays above: the default when the array is
    /// absent or has no entry i.
    static float scaleAt(const FloatArray& scales, std::size_t i);
    static float rotationAt(const FloatArray& rotations, std::size_t i);
    /// A scale within kMinScale .. kMaxScale, and a rotation in (-180, 180]; NaN or an infinity
    /// gives the default. Reading a record applies them to every entry.
    static float clampScale(float scale);
    static float normalRotation(float degrees);

    bool operator==(const SSaveData&) const = default;

    /// Calls f(name, field) for every member of the first record files, in declaration order.
    template <typename Self, typename F>
    static void forEachMember(Self& r, F&& f) {
        f("SSceneImage", r.SSceneImage);
        f("sSceneTitle", r.sSceneTitle);
        f("iCountAvatar", r.iCountAvatar);
        f("iCountEtc", r.iCountEtc);
        f("iCountPet", r.iCountPet);
        f("iCountCartoon", r.iCountCartoon);
        f("iCountSpeechBubble", r.iCountSpeechBubble);
        f("iCountFont", r.iCountFont);
        f("iPresetIndex", r.iPresetIndex);
        f("iBackgroundIndex", r.iBackgroundIndex);
        f("SAvatarImage", r.SAvatarImage);
        f("iAvatarX", r.iAvatarX);
        f("iAvatarY", r.iAvatarY);
        f("iAvatarZ", r.iAvatarZ);
        f("bMAvatar", r.bMAvatar);
        f("sEtc", r.sEtc);
        f("sPet", r.sPet);
        f("sCartoon", r.sCartoon);
        f("sSpeechBubble", r.sSpeechBubble);
        f("sSpeechBubbleText", r.sSpeechBubbleText);
        f("sFont", r.sFont);
        f("iEtcX", r.iEtcX);
        f("iPetX", r.iPetX);
        f("iCartoonX", r.iCartoonX);
        f("iSpeechBubbleX", r.iSpeechBubbleX);
        f("iFontX", r.iFontX);
        f("iEtcY", r.iEtcY);
        f("iPetY", r.iPetY);
        f("iCartoonY", r.iCartoonY);
        f("iSpeechBubbleY", r.iSpeechBubbleY);
        f("iFontY", r.iFontY);
        f("iEtcZ", r.iEtcZ);
        f("iPetZ", r.iPetZ);
        f("iCartoonZ", r.iCartoonZ);
        f("iSpeechBubbleZ", r.iSpeechBubbleZ);
        f("iFontZ", r.iFontZ);
        f("bMEtc", r.bMEtc);
        f("bMPet", r.bMPet);
        f("bMCartoon", r.bMCartoon);
        f("bMSpeechBubble", r.bMSpeechBubble);
        f("bMFont", r.bMFont);
    }
    /// Calls f(name, field) for every member added since, in declaration order; these follow
    /// the first files' members in a record file. Each may be absent: a file without them reads
    /// them as absent, and a record that holds none of them is written without them, in the
    /// layout of the files before them, so an older app still reads it and a file written back
    /// unedited keeps its bytes.
    template <typename Self, typename F>
    static void forEachAddedMember(Self& r, F&& f) {
        f("fAvatarScale", r.fAvatarScale);
        f("fAvatarRotation", r.fAvatarRotation);
        f("fEtcScale", r.fEtcScale);
        f("fPetScale", r.fPetScale);
        f("fCartoonScale", r.fCartoonScale);
        f("fSpeechBubbleScale", r.fSpeechBubbleScale);
        f("fFontScale", r.fFontScale);
        f("fEtcRotation", r.fEtcRotation);
        f("fPetRotation", r.fPetRotation);
        f("fCartoonRotation", r.fCartoonRotation);
        f("fSpeechBubbleRotation", r.fSpeechBubbleRotation);
        f("fFontRotation", r.fFontRotation);
    }
    /// Calls f(array) for every scale array, and g(array) for every rotation array.
    template <typename Self, typename F, typename G>
    static void forEachScaleAndRotation(Self& r, F&& f, G&& g) {
        for (auto* a : {&r.fAvatarScale, &r.fEtcScale, &r.fPetScale, &r.fCartoonScale, &r.fSpeechBubbleScale, &r.fFontScale})
            f(*a);
        for (auto* a : {&r.fAvatarRotation, &r.fEtcRotation, &r.fPetRotation, &r.fCartoonRotation,
                        &r.fSpeechBubbleRotation, &r.fFontRotation})
            g(*a);
    }
};

/// A movie's frames. Frames are shared, immutable scene records: a copied frame is the very same
/// record as its source, and the record file then holds it once. The list also keeps the storage
/// capacity and change counter that the file format carries, following the growth rule of the
/// list class the format comes from, so that an edited movie is written byte for byte as before.
class FrameList {
public:
    using Frame = std::shared_ptr<const SSaveData>;

    FrameList() = default;
    /// A list as read from a file; capacity must be at least the number of frames.
    FrameList(std::vector<Frame> frames, std::int32_t capacity, std::int32_t version);

    std::size_t size() const { return m_frames.size(); }
    bool empty() const { return m_frames.empty(); }
    const Frame& operator[](std::size_t i) const { return m_frames[i]; }
    const std::vector<Frame>& frames() const { return m_frames; }
    auto begin() const { return m_frames.begin(); }
    auto end() const { return m_frames.end(); }

    /// Storage capacity: 0 for a list that never held a frame, else 4 and doubling when full.
    std::int32_t capacity() const { return m_capacity; }
    /// Change counter: one more for every add, insert, set, remove and clear.
    std::int32_t version() const { return m_version; }

    /// Edits. A frame must not be null (std::invalid_argument); an index out of range throws
    /// std::out_of_range.
    void add(Frame frame);
    void add(SSaveData frame) { add(std::make_shared<const SSaveData>(std::move(frame))); }
    void insert(std::size_t index, Frame frame);
    void set(std::size_t index, Frame frame);
    void removeAt(std::size_t index);
    void clear();

    /// Equal when the frames hold equal content, in order; sharing, capacity and the change
    /// counter do not take part.
    bool operator==(const FrameList& other) const;

private:
    void growFor(std::size_t needed);
    static const Frame& checked(const Frame& frame);

    std::vector<Frame> m_frames;
    std::int32_t m_capacity = 0;
    std::int32_t m_version = 0;
};

/// A movie: its frames in playing order and its title, and (added since the first files) how
/// long each frame shows.
struct MovieData {
    std::optional<FrameList> L_FrameData = FrameList{};
    OptString sMovieTitle = std::string{};
    /// Entry i: the seconds frame i shows (kFrameLengths), or kNoLength, when playing moves on as
    /// the auto-advance setting says. Absent, or shorter than the frames, means kNoLength for
    /// the rest: read it through frameLength. An entry past the frames is kept but means nothing.
    /// It runs beside L_FrameData: an edit that inserts, removes or moves frames does the same
    /// to the entries that are there.
    IntArray iFrameLength;

    static constexpr std::string_view kClassName = "MovieData";

    static constexpr std::int32_t kNoLength = 0;
    static constexpr std::int32_t kFrameLengths[] = {1, 2, 3, 6};
    /// The length itself when it is one of kFrameLengths, else kNoLength. Reading a record
    /// applies it to every entry.
    static std::int32_t allowedLength(std::int32_t seconds);

    /// Frame i's length in seconds, or kNoLength.
    std::int32_t frameLength(std::size_t frame) const;
    /// Sets frame i's length (kNoLength, or one of kFrameLengths: another value sets kNoLength),
    /// adding kNoLength entries before it where the array is shorter.
    void setFrameLength(std::size_t frame, std::int32_t seconds);

    bool operator==(const MovieData&) const = default;

    /// Calls f(name, field) for every member of the first record files, in declaration order.
    template <typename Self, typename F>
    static void forEachMember(Self& r, F&& f) {
        f("L_FrameData", r.L_FrameData);
        f("sMovieTitle", r.sMovieTitle);
    }
    /// The members added since, as SSaveData::forEachAddedMember.
    template <typename Self, typename F>
    static void forEachAddedMember(Self& r, F&& f) {
        f("iFrameLength", r.iFrameLength);
    }
};

} // namespace bb
