/*
 * Turns the scene being edited into a storable record. FillRecord clears the record, then goes
 * through the six object kinds with one shared loop; slotsOf picks the record's arrays for a kind
 * and mirrorOf the matching flag in the scene. Entry i of each array of a kind describes the same
 * object, the one at place i in the scene's list.
 */
#include "storage/SceneRecord.h"

#include "base/Log.h"
#include "composition/SceneModel.h"
#include "composition/SceneObject.h"
#include "engine/Node.h"

#include <cmath>

namespace bb {

using engine::Node;
using namespace scene;

namespace {

// Drops the fraction toward zero: 12.7 gives 12 and -12.7 gives -12. The comparisons are negated
// so that NaN, which fails each of them, leaves at the first one as INT32_MIN and never reaches
// the cast, which would be undefined for it.
int truncated(float v) {
    // Positions outside what an int holds cannot come from a drag; they are kept at the edge.
    const double t = std::trunc(static_cast<double>(v));
    if (!(t > -2147483648.0)) return INT32_MIN;
    if (!(t < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(t);
}

// References into one record, so a write through them lands in the record itself; they must not
// outlive it.
struct Slots {
    std::int32_t& count;
    StringArray& codes;
    IntArray &x, &y, &z;
    BoolArray& mirrors;
};

// Avatars are the default case, and their `codes` are the stored pictures rather than catalogue
// codes.
Slots slotsOf(SSaveData& r, int c) {
    switch (c) {
    case kEtc: return {r.iCountEtc, r.sEtc, r.iEtcX, r.iEtcY, r.iEtcZ, r.bMEtc};
    case kPet: return {r.iCountPet, r.sPet, r.iPetX, r.iPetY, r.iPetZ, r.bMPet};
    case kCartoon: return {r.iCountCartoon, r.sCartoon, r.iCartoonX, r.iCartoonY, r.iCartoonZ, r.bMCartoon};
    case kSpeechBubble:
        return {r.iCountSpeechBubble, r.sSpeechBubble, r.iSpeechBubbleX, r.iSpeechBubbleY, r.iSpeechBubbleZ, r.bMSpeechBubble};
    case kFont: return {r.iCountFont, r.sFont, r.iFontX, r.iFontY, r.iFontZ, r.bMFont};
    default: return {r.iCountAvatar, r.SAvatarImage, r.iAvatarX, r.iAvatarY, r.iAvatarZ, r.bMAvatar};
    }
}

bool mirrorOf(const SceneModel& scene, int c, int i) {
    switch (c) {
    case kEtc: return scene.GetListMEtc(i);
    case kPet: return scene.GetListMPet(i);
    case kCartoon: return scene.GetListMCartoon(i);
    case kSpeechBubble: return scene.GetListMSpeechBubble(i);
    case kFont: return scene.GetListMFont(i);
    default: return scene.GetListMAvatar(i);
    }
}

} // namespace

void FillRecord(SSaveData& record, const SceneModel& scene) {
    record = SSaveData{};
    // Init comes before the loop because the loop writes by index into arrays that must already
    // have their full length; their size is also the limit for each kind.
    record.Init(scene.iMaxAvatarCount, scene.iMaxItemCount);
    record.SSceneImage.reset();
    record.sSceneTitle.reset();

    for (int c : {kAvatar, kEtc, kPet, kCartoon, kSpeechBubble, kFont}) {
        const auto& list = scene.objects(c);
        Slots s = slotsOf(record, c);
        const std::size_t room = s.codes->size();
        if (list.size() > room)
            log::warn("scene save: " + std::to_string(list.size() - room) + " " + std::string(kindInfo(c).tag) +
                      " object(s) above the limit are not stored");
        // The first objects in list order are kept: with room for 100 and 103 in the list, the
        // last 3 are left out and the count says 100.
        const std::size_t n = std::min(list.size(), room);
        s.count = static_cast<std::int32_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Node& object = *list[i];
            const SceneObject* part = SceneObject::of(object);
            if (c == kAvatar) {
                // An avatar without a picture still takes its slot, with position and mirror flag,
                // so later avatars keep their index.
                if (part && part->avatarPicture) (*s.codes)[i] = *part->avatarPicture;
                else log::warn("scene save: avatar " + std::to_string(i) + " has no picture to store");
            } else {
                (*s.codes)[i] = SceneModel::shownNameOf(object);
            }
            const Vec3 p = object.position();
            (*s.x)[i] = truncated(p.x);
            (*s.y)[i] = truncated(p.y);
            (*s.z)[i] = truncated(p.z);
            (*s.mirrors)[i] = mirrorOf(scene, c, static_cast<int>(i));
            // Only speech bubbles have a text array, which runs parallel to their codes.
            if (c == kSpeechBubble) (*record.sSpeechBubbleText)[i] = SceneModel::bubbleTextOf(object);
        }
    }
    record.iPresetIndex = scene.GetPresetIndex();
    record.iBackgroundIndex = scene.GetBackgroundIndex();
}

} // namespace bb
