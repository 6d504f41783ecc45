#pragma once
// One kind of record (avatars, scenes or movies) kept in its numbered folder, the way every screen
// keeps it. The rule that keeps a folder whole lives here once: a record that cannot be used is
// set aside (moved to the broken folder, never deleted) with one wording in the log, the rest are
// renumbered so that the numbers stay dense, and no move or new file ever replaces a file.
//
// Listing comes in two forms: list() reads the whole folder at once, and a RecordListing
// (RecordListing.h) reads it a bounded number of files per step(). Neither starts a thread.
#include "base/Result.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordLimits.h"
#include "core/records/RecordListing.h"
#include "core/records/Records.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace bb {

/// The folder inside the private data folder that each kind of record is kept in.
template <typename R>
struct RecordKind;
template <>
struct RecordKind<ASaveData> {
    static constexpr std::string_view kFolder = "Avatar";
};
template <>
struct RecordKind<SSaveData> {
    static constexpr std::string_view kFolder = "Scene";
};
template <>
struct RecordKind<MovieData> {
    static constexpr std::string_view kFolder = "Movie";
};

template <typename R>
class RecordStore {
public:
    using Bytes = RecordFolder::Bytes;
    /// What a listing keeps of a record that decoded within its picture limits, or why the screen
    /// cannot use it; such a record is set aside like a damaged file.
    template <typename E>
    using Keep = std::function<Result<E>(R&& record)>;

    /// The most records a screen lets the folder hold (limits::kRecordsPerFolder).
    static constexpr int kMaxRecords = limits::kRecordsPerFolder;

    /// The store of `dataDir`; nothing is created until the first write.
    explicit RecordStore(const std::filesystem::path& dataDir);

    /// "Avatar", "Scene" or "Movie".
    static constexpr std::string_view name() { return RecordKind<R>::kFolder; }
    const std::filesystem::path& path() const { return m_folder.path(); }
    const std::filesystem::path& brokenPath() const { return m_folder.brokenPath(); }
    bool exists() const { return m_folder.exists(); }
    /// Regular files in the folder, records or not.
    int count() const { return m_folder.count(); }
    /// The record numbers, ascending: 0 .. n - 1 once renumbered.
    std::vector<int> numbers() const { return m_folder.numbers(); }
    bool has(int number) const { return m_folder.has(number); }
    std::filesystem::path fileOf(int number) const { return m_folder.fileOf(number); }
    /// The number for a new record: above every record file, 0 in an empty folder.
    int next() const;
    /// True when the folder holds kMaxRecords records or more.
    bool full() const;

    /// Reads and decodes record `number` as the app reads records (within RecordLimits.h unless
    /// told otherwise). Running out of memory on the file is an error like a damaged file.
    Result<R> read(int number, Reading reading = {}) const;
    /// read() and its pictures within their limits (pictures::check): a record a list would keep.
    /// `buffer` holds the file's bytes and is reused from call to call.
    Result<R> readUsable(int number, Bytes& buffer) const;
    Result<R> readUsable(int number) const;
    /// readUsable() into a record the caller keeps, in the room it has (decodeInto): a listing
    /// reads file after file into one record and drops its content once a row is made of it.
    /// On an error the record must be read into again before it is used.
    Status readUsableInto(int number, Bytes& buffer, R& record) const;

    /// Replaces (or creates) record `number` atomically, through a scratch file and a rename.
    Status write(int number, const R& record);
    /// Writes a new record at the first free number from `number` on, never replacing a file.
    /// Returns the number written.
    Result<int> writeNew(int number, const R& record);
    /// Copies record `number`: the copy takes that number and the records from it on move up one.
    Status copy(int number);
    /// Deletes record `number` (the child asked for it). Leaves a gap until renumber().
    Status remove(int number);

    /// Closes the gaps: the records become 0 .. n - 1 in their order, never replacing a file.
    /// A failure is logged. Returns n, the number of records.
    int renumber();
    /// Moves record `number`, which cannot be used for `why`, to the broken folder under the name
    /// it had before this store last renumbered it, and logs it. When it cannot be moved it stays
    /// and is skipped (logged too). Leaves a gap until renumber().
    Status setAside(int number, std::string_view why);

    /// The whole folder at once: renumbered, every record read, decoded and checked, what cannot
    /// be used set aside and the rest renumbered again; in file order, numbered as the files are
    /// numbered afterwards.
    std::vector<ListedRecord<R>> list();
    /// The same, keeping of each record what `keep` makes of it.
    template <typename E>
    std::vector<ListedRecord<E>> list(Keep<E> keep);

private:
    RecordFolder m_folder;
};

extern template class RecordStore<ASaveData>;
extern template class RecordStore<SSaveData>;
extern template class RecordStore<MovieData>;

template <typename R>
template <typename E>
std::vector<ListedRecord<E>> RecordStore<R>::list(Keep<E> keep) {
    RecordListing<R, E> listing(*this, keep);
    while (listing.step(std::numeric_limits<std::size_t>::max())) {
    }
    if (!listing.changed()) return listing.rest();
    // The folder changed under the listing; read it once more rather than guess.
    std::vector<ListedRecord<E>> out;
    for (int number : numbers()) {
        try {
            if (auto record = readUsable(number))
                if (auto kept = keep(std::move(*record))) out.push_back({number, std::move(*kept)});
        } catch (const std::bad_alloc&) {
        }
    }
    return out;
}

template <typename R>
std::vector<ListedRecord<R>> RecordStore<R>::list() {
    return list<R>([](R&& record) -> Result<R> { return std::move(record); });
}

} // namespace bb
