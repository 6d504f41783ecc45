#include "composition/SceneCodec.h"

#include "base/Log.h"
#include "composition/KindTraits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace bb::composition {

namespace {

int truncated(float v) {
    // Positions outside what an int holds cannot come from a drag; they are kept at the edge.
    const double t = std::trunc(static_cast<double>(v));
    if (!(t > -2147483648.0)) return INT32_MIN;
    if (!(t < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(t);
}

/// How many entries a stored array has (0 when it is absent).
template <typename T>
int length(const std::optional<std::vector<T>>& array) {
    return array ? static_cast<int>(std::min<std::size_t>(array->size(), INT32_MAX)) : 0;
}

template <typename T>
decltype(auto) at(const std::optional<std::vector<T>>& array, int i) {
    return (*array)[static_cast<std::size_t>(i)];
}

static_assert(kMinScale == SSaveData::kMinScale && kMaxScale == SSaveData::kMaxScale,
              "the document keeps scales in the range the record reads them in");

} // namespace

SSaveData toRecord(const SceneDocument& document) {
    SSaveData record;
    record.Init(document.limits().avatars, document.limits().items);
    record.SSceneImage.reset();
    record.sSceneTitle.reset();
    // Sizes and turns are written only for a scene that has one, so a scene without any keeps
    // the layout of the files before them and an older app reads it as it always did.
    const bool sizedOrTurned = std::any_of(document.objects().begin(), document.objects().end(), [](const PlacedObject& o) {
        return o.scale != SSaveData::kDefaultScale || o.rotation != SSaveData::kDefaultRotation;
    });
    if (sizedOrTurned) record.InitScaleRotation(document.limits().avatars, document.limits().items);
    for (const KindTraits& t : kKinds) {
        const std::vector<std::size_t> list = document.indicesOf(t.kind);
        auto& codes = *(record.*t.codes);
        const std::size_t room = codes.size();
        if (list.size() > room)
            log::warn("scene save: " + std::to_string(list.size() - room) + " " + std::string(t.tag) +
                      " object(s) above the limit are not stored");
        const std::size_t n = std::min(list.size(), room);
        record.*t.count = static_cast<std::int32_t>(n);
        for (std::size_t j = 0; j < n; ++j) {
            const PlacedObject& o = document.object(list[j]);
            if (t.kind != ObjectKind::Avatar) codes[j] = o.code;
            else if (o.picture) codes[j] = *o.picture;
            else log::warn("scene save: avatar " + std::to_string(j) + " has no picture to store");
            (*(record.*t.x))[j] = truncated(o.position.x);
            (*(record.*t.y))[j] = truncated(o.position.y);
            (*(record.*t.z))[j] = o.z;
            (*(record.*t.mirrors))[j] = o.mirrored;
            if (t.texts) (*(record.*t.texts))[j] = o.text;
            if (sizedOrTurned && j < (record.*t.scales)->size()) {
                (*(record.*t.scales))[j] = keptScale(o.scale);
                (*(record.*t.rotations))[j] = keptRotation(o.rotation);
            }
        }
    }
    record.iPresetIndex = document.preset();
    record.iBackgroundIndex = document.background();
    return record;
}

ReadScene fromRecord(const SSaveData& record, Limits limits) {
    ReadScene out{SceneDocument(limits)};
    for (const KindTraits& t : kKinds) {
        const int count = std::max(0, record.*t.count);
        int stored = std::min({count, length(record.*t.codes), length(record.*t.x), length(record.*t.y),
                               length(record.*t.z), length(record.*t.mirrors)});
        if (t.texts) stored = std::min(stored, length(record.*t.texts));
        for (int i = 0; i < stored; ++i) {
            PlacedObject o;
            o.kind = t.kind;
            const OptString& code = at(record.*t.codes, i);
            if (t.kind != ObjectKind::Avatar) o.code = code.value_or(std::string());
            else if (code) o.picture = std::make_shared<const std::string>(*code);
            o.position = {static_cast<float>(at(record.*t.x, i)), static_cast<float>(at(record.*t.y, i))};
            o.z = at(record.*t.z, i);
            o.mirrored = at(record.*t.mirrors, i);
            if (t.texts) o.text = at(record.*t.texts, i).value_or(std::string());
            // A file without them, or arrays shorter than the kind, mean scale 1 and no turn.
            const auto place = static_cast<std::size_t>(i);
            o.scale = keptScale(SSaveData::scaleAt(record.*t.scales, place));
            o.rotation = keptRotation(SSaveData::rotationAt(record.*t.rotations, place));
            out.document.append(std::move(o));
        }
        if (stored < count) {
            // One line for all of them: a damaged count may be in the millions.
            log::warn("scene rebuild: " + std::to_string(count - stored) + " " + std::string(t.tag) +
                      " object(s) counted but not stored in full; left out");
            out.leftOut += static_cast<long long>(count) - stored;
        }
    }
    if (record.iPresetIndex != -1) out.document.setPreset(record.iPresetIndex);
    else out.document.setBackground(record.iBackgroundIndex);
    return out;
}

} // namespace bb::composition
