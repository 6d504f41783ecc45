#pragma once
// Encoding and decoding of record files: binary object streams whose root is one record.
#include "base/Result.h"
#include "core/records/RecordLimits.h"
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

/// How much of a file a decode keeps. The app reads within its own limits (RecordLimits.h): a
/// movie's frames past the 30 it can hold are never read, a scene's arrays keep the 20 or 100
/// entries the editor writes and its counts go no higher, titles and bubble texts are cut to
/// their fields' lengths, and avatar pictures over the pixel budget are left out
/// (pictures::fitBudget). All of it happens while the file is mapped, before anything is
/// allocated for what is left out, and the decode logs one line saying what it left out.
/// Tools and format checks read the whole record.
struct Reading {
    /// Keeps every frame, entry and text the file holds (still bounded by the input's size).
    bool whole = false;
    /// When given, told what was left out.
    limits::Trimmed* trimmed = nullptr;
};

/// Decodes a stream whose root is the expected record. Bytes after the end of the stream are
/// ignored. Damaged or hostile input gives an error naming the problem and its byte offset.
Result<ASaveData> decodeAvatar(std::span<const std::uint8_t> bytes, Reading reading = {});
Result<SSaveData> decodeScene(std::span<const std::uint8_t> bytes, Reading reading = {});
Result<MovieData> decodeMovie(std::span<const std::uint8_t> bytes, Reading reading = {});

/// Decodes into a record the caller keeps, in the room its texts and arrays already have: a
/// listing that reads file after file into one record allocates almost nothing for the second
/// and later ones, so their memory is neither handed back to the kernel nor faulted in again.
/// Gives the same record as decodeAvatar / decodeScene / decodeMovie; on an error the record
/// holds some of the file and must be decoded into again before it is used.
Status decodeInto(std::span<const std::uint8_t> bytes, ASaveData& record, Reading reading = {});
Status decodeInto(std::span<const std::uint8_t> bytes, SSaveData& record, Reading reading = {});
Status decodeInto(std::span<const std::uint8_t> bytes, MovieData& record, Reading reading = {});

/// Any of the three records, for tools that do not know what a file holds.
using AnyRecord = std::variant<ASaveData, SSaveData, MovieData>;
Result<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, Reading reading = {});
RecordBytes encode(const AnyRecord& record);

/// Decodes into a chosen record type: decode<ASaveData>(bytes).
template <typename R>
Result<R> decode(std::span<const std::uint8_t> bytes, Reading reading = {});
template <>
inline Result<ASaveData> decode<ASaveData>(std::span<const std::uint8_t> b, Reading r) { return decodeAvatar(b, r); }
template <>
inline Result<SSaveData> decode<SSaveData>(std::span<const std::uint8_t> b, Reading r) { return decodeScene(b, r); }
template <>
inline Result<MovieData> decode<MovieData>(std::span<const std::uint8_t> b, Reading r) { return decodeMovie(b, r); }

} // namespace bb
