/*
 * Sets up the parallel arrays of a scene, brings scales, rotations and frame lengths into their
 * allowed values, and edits a movie's frame list. Scene arrays and frame lengths may be absent or
 * too short, so the readers here fall back to a default instead of failing. FrameList keeps three
 * rules through every edit: no frame is null, m_capacity is at least the frame count, and
 * m_version goes up by one for each completed change.
 */
#include "core/records/Records.h"

#include <cmath>

namespace bb {

// Replaces the arrays with fresh ones: iParam1 slots for those about avatars, iParam2 for those
// about items, a negative count taken as 0. Init(2, 20) gives iAvatarX 2 zeros and sEtc 20 absent
// strings. Scales and rotations are left to InitScaleRotation().
void SSaveData::Init(int iParam1, int iParam2) {
    auto avatars = static_cast<std::size_t>(iParam1 < 0 ? 0 : iParam1);
    auto items = static_cast<std::size_t>(iParam2 < 0 ? 0 : iParam2);
    SAvatarImage.emplace(avatars);
    for (IntArray* a : {&iAvatarX, &iAvatarY, &iAvatarZ}) a->emplace(avatars, 0);
    bMAvatar.emplace(avatars, false);
    for (StringArray* a : {&sEtc, &sPet, &sCartoon, &sSpeechBubble, &sSpeechBubbleText, &sFont}) a->emplace(items);
    for (IntArray* a : {&iEtcX, &iPetX, &iCartoonX, &iSpeechBubbleX, &iFontX, &iEtcY, &iPetY, &iCartoonY,
                        &iSpeechBubbleY, &iFontY, &iEtcZ, &iPetZ, &iCartoonZ, &iSpeechBubbleZ, &iFontZ})
        a->emplace(items, 0);
    for (BoolArray* a : {&bMEtc, &bMPet, &bMCartoon, &bMSpeechBubble, &bMFont}) a->emplace(items, false);
}

void SSaveData::InitScaleRotation(int iParam1, int iParam2) {
    auto avatars = static_cast<std::size_t>(iParam1 < 0 ? 0 : iParam1);
    auto items = static_cast<std::size_t>(iParam2 < 0 ? 0 : iParam2);
    // The visitor hands over each array without saying which it is, so the avatar ones are told
    // apart by address. Pass the same counts as to Init(), or the indexes will not line up.
    forEachScaleAndRotation(
        *this, [&](FloatArray& a) { a.emplace(&a == &fAvatarScale ? avatars : items, kDefaultScale); },
        [&](FloatArray& a) { a.emplace(&a == &fAvatarRotation ? avatars : items, kDefaultRotation); });
}

float SSaveData::scaleAt(const FloatArray& scales, std::size_t i) {
    return scales && i < scales->size() ? (*scales)[i] : kDefaultScale;
}

float SSaveData::rotationAt(const FloatArray& rotations, std::size_t i) {
    return rotations && i < rotations->size() ? (*rotations)[i] : kDefaultRotation;
}

float SSaveData::clampScale(float scale) {
    // Must come first: NaN compares false with both bounds and would come out unchanged.
    if (!std::isfinite(scale)) return kDefaultScale;
    return scale < kMinScale ? kMinScale : scale > kMaxScale ? kMaxScale : scale;
}

float SSaveData::normalRotation(float degrees) {
    if (!std::isfinite(degrees)) return kDefaultRotation;
    if (degrees > -180.0f && degrees <= 180.0f) return degrees;
    // fmod keeps the sign of the dividend: (-360, 360), then one turn moves it into (-180, 180].
    float r = std::fmod(degrees, 360.0f);
    // Examples: 270 becomes -90, 540 leaves 180 and stays, and -540 leaves -180, which becomes
    // 180.
    if (r > 180.0f) r -= 360.0f;
    else if (r <= -180.0f) r += 360.0f;
    return r;
}

// Takes exact matches only; a length between two allowed ones is not rounded but becomes
// kNoLength.
std::int32_t MovieData::allowedLength(std::int32_t seconds) {
    for (std::int32_t allowed : kFrameLengths)
        if (seconds == allowed) return seconds;
    return kNoLength;
}

std::int32_t MovieData::frameLength(std::size_t frame) const {
    // The stored value is filtered again, since the array may hold lengths that setFrameLength()
    // did not write.
    return iFrameLength && frame < iFrameLength->size() ? allowedLength((*iFrameLength)[frame]) : kNoLength;
}

void MovieData::setFrameLength(std::size_t frame, std::int32_t seconds) {
    auto& lengths = iFrameLength ? *iFrameLength : iFrameLength.emplace();
    // Setting frame 3 in an empty array makes four entries, the first three kNoLength.
    if (lengths.size() <= frame) lengths.resize(frame + 1, kNoLength);
    lengths[frame] = allowedLength(seconds);
}

FrameList::FrameList(std::vector<Frame> frames, std::int32_t capacity, std::int32_t version)
    : m_frames(std::move(frames)), m_capacity(capacity), m_version(version) {
    // Reads m_frames, as the parameter has already been moved from.
    for (const auto& f : m_frames) checked(f);
    // The negative test comes before the cast, which would turn -1 into a huge size and let it
    // pass.
    if (capacity < 0 || static_cast<std::size_t>(capacity) < m_frames.size())
        throw std::invalid_argument("frame list capacity is smaller than its frame count");
}

const FrameList::Frame& FrameList::checked(const Frame& frame) {
    if (!frame) throw std::invalid_argument("a movie frame must not be null");
    return frame;
}

// m_capacity is a number of its own, not the vector's capacity. With 4 held and 5 needed it
// becomes 8; it does not shrink when frames are removed.
void FrameList::growFor(std::size_t needed) {
    if (needed <= static_cast<std::size_t>(m_capacity)) return;
    // The growth rule of the list the file format comes from: 4 at first, then doubling.
    std::size_t next = m_capacity == 0 ? 4 : static_cast<std::size_t>(m_capacity) * 2;
    if (next < needed) next = needed;
    // This bound also keeps the cast below within int32 range.
    if (next > 0x7fffffc7) throw std::length_error("frame list too long");
    m_capacity = static_cast<std::int32_t>(next);
}

void FrameList::add(Frame frame) {
    checked(frame);
    // Grown before the frame goes in, so a list that would be too long throws with its frames and
    // version unchanged.
    growFor(m_frames.size() + 1);
    m_frames.push_back(std::move(frame));
    ++m_version;
}

void FrameList::insert(std::size_t index, Frame frame) {
    checked(frame);
    // An index equal to the size is allowed and appends; removeAt() refuses it.
    if (index > m_frames.size()) throw std::out_of_range("frame index out of range");
    growFor(m_frames.size() + 1);
    m_frames.insert(m_frames.begin() + static_cast<std::ptrdiff_t>(index), std::move(frame));
    ++m_version;
}

void FrameList::set(std::size_t index, Frame frame) {
    checked(frame);
    // at() throws on a bad index, before the version is raised.
    m_frames.at(index) = std::move(frame);
    ++m_version;
}

void FrameList::removeAt(std::size_t index) {
    if (index >= m_frames.size()) throw std::out_of_range("frame index out of range");
    m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(index));
    ++m_version;
}

void FrameList::clear() {
    m_frames.clear();
    ++m_version;
}

// Capacity and version are left out, so lists with different edit histories can be equal. Frames
// that are the same pointer skip the comparison of their contents.
bool FrameList::operator==(const FrameList& other) const {
    if (m_frames.size() != other.m_frames.size()) return false;
    for (std::size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i] != other.m_frames[i] && !(*m_frames[i] == *other.m_frames[i])) return false;
    return true;
}

} // namespace bb
