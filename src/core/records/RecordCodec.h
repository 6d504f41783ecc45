#pragma once
// Encoding and decoding of record files: binary object streams whose root is one record.
#include "base/Result.h"
#include "core/records/Records.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace bb {

using RecordBytes = std::vector<std::uint8_t>;

/// Encodes a record as one stream, without padding. An avatar shares its "none" markers; every
/// other text is written in full; a frame that is the same record as an earlier one is written once.
RecordBytes encode(const ASaveData& record);
RecordBytes encode(const SSaveData& record);
RecordBytes encode(const MovieData& record);

/// Decodes a stream whose root is the expected record. Bytes after the end of the stream are
/// ignored. Damaged or hostile input gives an error naming the problem and its byte offset.
Result<ASaveData> decodeAvatar(std::span<const std::uint8_t> bytes);
Result<SSaveData> decodeScene(std::span<const std::uint8_t> bytes);
Result<MovieData> decodeMovie(std::span<const std::uint8_t> bytes);

/// Any of the three records, for tools that do not know what a file holds.
using AnyRecord = std::variant<ASaveData, SSaveData, MovieData>;
Result<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes);
RecordBytes encode(const AnyRecord& record);

/// Decodes into a chosen record type: decode<ASaveData>(bytes).
template <typename R>
Result<R> decode(std::span<const std::uint8_t> bytes);
template <> inline Result<ASaveData> decode<ASaveData>(std::span<const std::uint8_t> b) { return decodeAvatar(b); }
template <> inline Result<SSaveData> decode<SSaveData>(std::span<const std::uint8_t> b) { return decodeScene(b); }
template <> inline Result<MovieData> decode<MovieData>(std::span<const std::uint8_t> b) { return decodeMovie(b); }

} // namespace bb
