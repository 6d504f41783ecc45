/*
 * Turns the non-zero counts of a Trimmed into one log line in a fixed order; all zeros give an
 * empty string.
 */
#include "core/records/RecordLimits.h"

namespace bb::limits {

std::string Trimmed::describe() const {
    std::string out;
    auto part = [&out](std::int64_t n, const std::string& what) {
        if (!n) return;
        // The separator goes in only after earlier text, so texts = 2 and pictures = 1 give "2
        // texts ...; 1 avatar pictures ...".
        if (!out.empty()) out += "; ";
        out += std::to_string(n) + " " + what;
    };
    part(frames, "frames past the " + std::to_string(kFramesPerMovie) + " a movie holds left out");
    part(objects, "objects past a scene's limits (" + std::to_string(kAvatarsPerScene) + " avatars, " +
                      std::to_string(kItemsPerKind) + " of each item kind) left out");
    part(entries, "array entries past those limits left out");
    part(texts, "texts cut to their field's length");
    part(pictures, "avatar pictures over the pixel budget left out");
    return out;
}

} // namespace bb::limits
