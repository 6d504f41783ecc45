#include "core/records/RecordList.h"

#include "base/Log.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordPictures.h"

#include <limits>
#include <new>
#include <optional>
#include <string>

namespace bb {
namespace {

// Every file of a listing is read through the same buffer, so a folder of large records costs
// one buffer's memory, allocated once, however many files it holds.
template <typename R>
Result<R> load(const RecordFolder& folder, int number, RecordFolder::Bytes& buffer) {
    if (auto read = folder.read(number, buffer); !read) return read.error();
    auto record = decode<R>(buffer);
    if (!record) return record.error();
    if (auto fits = pictures::check(*record); !fits) return fits.error();
    return record;
}

} // namespace

template <typename R>
RecordListing<R> listRecords(RecordFolder& folder) {
    const std::string where = folder.path().filename().string();
    RecordListing<R> out;
    if (auto n = folder.renumber(); !n) log::error(where + ": the records could not be renumbered: " + n.error().message);

    // What stays in the folder, in file order: a good record, or a bad file that could not be moved.
    std::vector<std::optional<R>> kept;
    RecordFolder::Bytes buffer;
    bool movedAny = false;
    for (int number : folder.numbers()) {
        Result<R> record = Error{""};
        try {
            record = load<R>(folder, number, buffer);
        } catch (const std::bad_alloc&) {
            record = Error{"not enough memory to read it"};
        }
        if (record) {
            kept.emplace_back(std::move(*record));
            continue;
        }
        if (auto moved = folder.quarantine(number); moved) {
            log::warn(where + ": record " + std::to_string(number) + " set aside: " + record.error().message);
            movedAny = true;
        } else {
            log::error(where + ": record " + std::to_string(number) + " cannot be used (" + record.error().message +
                       ") and could not be set aside, so it stays and is skipped: " + moved.error().message);
            kept.emplace_back();
        }
    }
    if (movedAny)
        if (auto n = folder.renumber(); !n) log::error(where + ": the records could not be renumbered: " + n.error().message);

    // Renumbering keeps the order, so the files still there take the current numbers in turn.
    std::vector<int> numbers = folder.numbers();
    if (numbers.size() == kept.size()) {
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i]) out.records.push_back({numbers[i], std::move(*kept[i])});
    } else {
        // The folder changed under the listing; read it once more rather than guess.
        log::warn(where + ": the folder changed while it was listed; reading it again");
        for (int number : numbers) {
            try {
                if (auto record = load<R>(folder, number, buffer)) out.records.push_back({number, std::move(*record)});
            } catch (const std::bad_alloc&) {
            }
        }
    }
    out.next = numbers.empty() ? 0 : numbers.back() == std::numeric_limits<int>::max() ? numbers.back() : numbers.back() + 1;
    return out;
}

template RecordListing<ASaveData> listRecords(RecordFolder&);
template RecordListing<SSaveData> listRecords(RecordFolder&);
template RecordListing<MovieData> listRecords(RecordFolder&);

} // namespace bb
