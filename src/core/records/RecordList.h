#pragma once
// Listing a record folder the way every list screen does (the scene editor's avatar strip, the
// save/load window, the studio and the movie editor): put the numbering right, read and decode
// every record, check its pictures, and set aside what cannot be used.
#include "core/records/RecordFolder.h"
#include "core/records/Records.h"

#include <vector>

namespace bb {

template <typename R>
struct ListedRecord {
    int number = 0;  // the file's number, the one to hand to an editor or to read() again
    R record;
};

template <typename R>
struct RecordListing {
    /// The records that decoded and passed their picture checks, in file-number order.
    std::vector<ListedRecord<R>> records;
    /// The number for a new record: above every record file in the folder. A new record is still
    /// written with RecordFolder::writeNew, which never replaces a file.
    int next = 0;
};

/// Renumbers the folder, then reads, decodes and checks every record (RecordFolder::kMaxFileBytes,
/// pictures::check). A record that fails is moved to the broken folder under the name it had, and
/// the folder is numbered again without it; when it cannot be moved it stays in place and is
/// skipped, and the other records keep their own numbers. Running out of memory on one file counts
/// as that file failing. Never deletes anything; every step it takes or fails to take is logged.
template <typename R>
RecordListing<R> listRecords(RecordFolder& folder);

extern template RecordListing<ASaveData> listRecords(RecordFolder&);
extern template RecordListing<SSaveData> listRecords(RecordFolder&);
extern template RecordListing<MovieData> listRecords(RecordFolder&);

} // namespace bb
