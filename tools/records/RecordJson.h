#pragma once
// Records as JSON, for the records tool and the tests: {"class": "ASaveData", <members in order>}.
// Absent texts and arrays are null, but a member added since the first record files is left out
// when absent, as a file without it reads it as absent. In a movie, a frame that is the same
// record as an earlier frame is written {"$ref": K}, K being that earlier frame's index.
#include "base/Result.h"
#include "core/records/RecordCodec.h"

#include <nlohmann/json.hpp>

namespace bb::recordjson {

using Json = nlohmann::ordered_json;

Json toJson(const AnyRecord& record);

/// Builds a record from JSON. Unknown classes or members and values of the wrong type are
/// errors naming the member; members left out keep their defaults (those added since the first
/// files are absent).
Result<AnyRecord> fromJson(const Json& json);

} // namespace bb::recordjson
