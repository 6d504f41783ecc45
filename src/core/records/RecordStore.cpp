/*
 * Puts the record codec, the picture limits and the log on top of a RecordFolder, which does the
 * file work. A usable read goes from the folder's bytes through decoding to pictures::check(), and
 * the first stage that fails gives the error returned. remove() and setAside() leave gaps in the
 * numbers that renumber() closes later.
 */
#include "core/records/RecordStore.h"

#include "base/Log.h"
#include "core/records/RecordPictures.h"

#include <limits>
#include <new>
#include <string>

namespace bb {
namespace {

// The one prefix of every line the stores log: "Scene folder: ...".
template <typename R>
std::string where() {
    return std::string(RecordKind<R>::kFolder) + " folder";
}

constexpr const char* kNoMemory = "not enough memory to read it";

} // namespace

template <typename R>
RecordStore<R>::RecordStore(const std::filesystem::path& dataDir) : m_folder(dataDir, std::string(name())) {}

template <typename R>
int RecordStore<R>::next() const {
    const std::vector<int> n = numbers();
    if (n.empty()) return 0;
    // Adding one to the largest int would overflow, so that number is returned as it is.
    return n.back() == std::numeric_limits<int>::max() ? n.back() : n.back() + 1;
}

template <typename R>
bool RecordStore<R>::full() const {
    // Counts record numbers rather than count(), which includes files that are not records.
    return numbers().size() >= static_cast<std::size_t>(kMaxRecords);
}

// Applies no picture limits, so it can return a record that readUsable() refuses.
template <typename R>
Result<R> RecordStore<R>::read(int number, Reading reading) const {
    try {
        auto bytes = m_folder.read(number);
        if (!bytes) return bytes.error();
        return decode<R>(*bytes, reading);
    } catch (const std::bad_alloc&) {
        // Turned into an error so that one huge file fails alone and the caller can go on to the
        // next.
        return Error{kNoMemory};
    }
}

template <typename R>
Result<R> RecordStore<R>::readUsable(int number, Bytes& buffer) const {
    try {
        if (auto read = m_folder.read(number, buffer); !read) return read.error();
        auto record = decode<R>(buffer);
        if (!record) return record.error();
        if (auto fits = pictures::check(*record); !fits) return fits.error();
        return record;
    } catch (const std::bad_alloc&) {
        return Error{kNoMemory};
    }
}

template <typename R>
Status RecordStore<R>::readUsableInto(int number, Bytes& buffer, R& record) const {
    try {
        if (auto read = m_folder.read(number, buffer); !read) return read.error();
        // Decoding writes straight into the caller's record, so after an error here or in the
        // picture check it may hold content from the refused file.
        if (auto decoded = decodeInto(buffer, record); !decoded) return decoded.error();
        return pictures::check(record);
    } catch (const std::bad_alloc&) {
        return Error{kNoMemory};
    }
}

template <typename R>
Result<R> RecordStore<R>::readUsable(int number) const {
    Bytes buffer;
    return readUsable(number, buffer);
}

template <typename R>
Status RecordStore<R>::write(int number, const R& record) {
    // The record is encoded in full before the folder is called, so if encoding throws, the file
    // has not been touched.
    return m_folder.write(number, encode(record));
}

// The number returned can be higher than the one asked for; callers must go on with the returned
// one.
template <typename R>
Result<int> RecordStore<R>::writeNew(int number, const R& record) {
    return m_folder.writeNew(number, encode(record));
}

template <typename R>
Status RecordStore<R>::copy(int number) {
    return m_folder.copy(number);
}

template <typename R>
Status RecordStore<R>::remove(int number) {
    return m_folder.remove(number);
}

template <typename R>
int RecordStore<R>::renumber() {
    auto n = m_folder.renumber();
    if (n) return *n;
    log::error(where<R>() + ": the records could not be renumbered: " + n.error().message);
    // After a failure the numbers may still have gaps, so this is how many records there are, not
    // one past the last number.
    return static_cast<int>(m_folder.numbers().size());
}

// The status returned matters to RecordListing::step(): success marks the file SetAside and leads
// to a renumbering at the end, while failure marks it Skipped, and settle() still counts it among
// the files in the folder.
template <typename R>
Status RecordStore<R>::setAside(int number, std::string_view why) {
    const std::string record = where<R>() + ": record " + std::to_string(number);
    auto moved = m_folder.quarantine(number);
    if (moved)
        log::warn(record + " set aside: " + std::string(why));
    else
        log::error(record + " cannot be used (" + std::string(why) +
                   ") and could not be set aside, so it stays and is skipped: " + moved.error().message);
    return moved;
}

// The member bodies above are visible only in this file, so each record kind must be instantiated
// here. A new kind also needs a RecordKind and an extern line in RecordStore.h.
template class RecordStore<ASaveData>;
template class RecordStore<SSaveData>;
template class RecordStore<MovieData>;

} // namespace bb
