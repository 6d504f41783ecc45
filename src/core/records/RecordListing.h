#pragma once
// A listing of a record store in steps, so that a screen can take in a thousand records a few at a
// time, from the frame or from workers, without a thread of its own. Made by RecordStore.h, which
// includes this file: use that one.
#include "base/Log.h"
#include "base/Result.h"
#include "core/records/Records.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_set>
#include <vector>

namespace bb {

template <typename R>
class RecordStore;

/// What a listing reads a file through: its bytes and the record decoded from them, on one
/// thread. A record's content is dropped once its row is made (the next file is decoded into its
/// room, RecordStore::readUsableInto), and both are kept on the thread from file to file and from
/// listing to listing: a folder of large scenes then costs one buffer and one record per thread
/// that lists, allocated once, rather than megabytes handed back to the kernel and faulted in
/// again for every file. What all threads keep of one record kind is bounded (kKeptBytes); past
/// that, as for a file far larger than the app makes, the room is let go after its file.
template <typename R>
struct ListingScratch {
    std::vector<std::uint8_t> buffer;
    R record;

    static constexpr std::size_t kKeptBytes = std::size_t(8) << 20;

    /// This thread's scratch, taken off the thread while it is used (a keep function that lists
    /// too finds none and makes its own).
    static ListingScratch take() {
        Slot& slot = kept();
        held().fetch_sub(slot.counted, std::memory_order_relaxed);
        slot.counted = 0;
        return std::move(slot.scratch);
    }
    /// Puts a scratch back on this thread when the bound allows, else lets it go.
    static void keep(ListingScratch&& scratch) {
        // The record counted as it is, not by its file: a small file may refer to one text many
        // times, and each use is a copy.
        const std::size_t weight = scratch.buffer.capacity() + heldBy(scratch.record);
        if (held().fetch_add(weight, std::memory_order_relaxed) + weight > kKeptBytes) {
            held().fetch_sub(weight, std::memory_order_relaxed);
            return;
        }
        Slot& slot = kept();
        slot.scratch = std::move(scratch);
        slot.counted = weight;
    }

    /// The heap room a record's texts and arrays take (a frame as often as the movie lists it).
    static std::size_t heldBy(const R& record) {
        std::size_t n = 0;
        const auto add = [&n](std::string_view, const auto& field) { n += sizeOf(field); };
        R::forEachMember(record, add);
        R::forEachAddedMember(record, add);
        return n;
    }

private:
    template <typename T>
    static std::size_t sizeOf(const T&) {
        return 0;  // a number or a flag, held in the record itself
    }
    static std::size_t sizeOf(const OptString& s) { return s ? s->capacity() : 0; }
    template <typename T>
    static std::size_t sizeOf(const std::optional<std::vector<T>>& a) {
        return a ? a->capacity() * sizeof(T) : 0;
    }
    static std::size_t sizeOf(const StringArray& a) {
        std::size_t n = 0;
        if (a) {
            n = a->capacity() * sizeof(OptString);
            for (const OptString& s : *a) n += sizeOf(s);
        }
        return n;
    }
    static std::size_t sizeOf(const std::optional<FrameList>& frames) {
        std::size_t n = 0;
        if (frames)
            for (const auto& f : *frames) n += sizeof(SSaveData) + ListingScratch<SSaveData>::heldBy(*f);
        return n;
    }

    struct Slot {
        ListingScratch scratch;
        std::size_t counted = 0;  // what held() counts for it
        ~Slot() { held().fetch_sub(counted, std::memory_order_relaxed); }
    };
    static Slot& kept() {
        thread_local Slot slot;
        return slot;
    }
    static std::atomic<std::size_t>& held() {
        static std::atomic<std::size_t> bytes{0};
        return bytes;
    }
};

/// One listed record: its file's number and what the screen keeps of it (the decoded record, or
/// only what a row shows, such as a title and a thumbnail).
template <typename E>
struct ListedRecord {
    int number = 0;
    E record;
};

/// A listing of a store in steps. Making one renumbers the folder and takes its record numbers;
/// each step() then checks at most the number of files it is given (read, decode, picture limits,
/// keep) and sets aside those that fail; the step that checks the last file renumbers the folder
/// once more if anything left it. take() hands over what was kept so far.
///
/// Threads: step() may be called from several threads at once, and take(), done(), numberNow()
/// and rest() beside it; nothing waits for anything but a short lock. The store must outlive the
/// listing and, until done(), belongs to it: other code may only read files from it.
template <typename R, typename E = R>
class RecordListing {
public:
    using Bytes = std::vector<std::uint8_t>;
    /// What the listing keeps of a record, as RecordStore<R>::Keep<E>.
    using Keep = std::function<Result<E>(R&& record)>;

    RecordListing(RecordStore<R>& store, Keep keep = keepWhole());
    RecordListing(const RecordListing&) = delete;
    RecordListing& operator=(const RecordListing&) = delete;

    /// The record numbers listed, ascending, as they were when the listing began.
    const std::vector<int>& numbers() const { return m_numbers; }
    /// Checks these files next, in this order, before the others still to check.
    void prefer(const std::vector<int>& numbers);
    /// Checks up to `files` more files on this thread. Returns true while files remain that no
    /// step has begun.
    bool step(std::size_t files = 1);
    /// True once every file was checked and the folder renumbered.
    bool done() const { return m_done.load(std::memory_order_acquire); }
    /// True once the file listed as `listed` was checked: kept (take() has it from now on),
    /// set aside or skipped. A screen that hands records over in an order of its own asks this.
    bool checked(int listed) const;
    /// Moves the records kept since the last take() to `out`, in the order they were checked,
    /// each with the number it was listed by (see numberNow()).
    void take(std::vector<ListedRecord<E>>& out);
    /// The number the file listed as `listed` has now: the same until done(), since setting a
    /// file aside leaves its gap until the end; afterwards its number after the renumbering, or
    /// -1 when it is no longer listed (set aside, or skipped because it could not be moved).
    int numberNow(int listed) const;
    /// After done(): the folder did not hold what the listing left in it (another writer added or
    /// took files meanwhile), so numberNow() is a best guess; list() then reads the folder again.
    bool changed() const;
    /// After done(): every record not taken yet, in file order, numbered as numberNow() says.
    std::vector<ListedRecord<E>> rest();

private:
    enum class Fate : char { Waiting, Kept, Skipped, SetAside };
    static Keep keepWhole() {
        return [](R&& record) -> Result<E> { return std::move(record); };
    }
    std::size_t indexOf(int number) const {
        return static_cast<std::size_t>(std::lower_bound(m_numbers.begin(), m_numbers.end(), number) - m_numbers.begin());
    }
    using Scratch = ListingScratch<R>;
    Result<E> check(int number, Scratch& scratch);
    void settle();

    RecordStore<R>& m_store;
    Keep m_keep;
    std::vector<int> m_numbers;

    mutable std::mutex m_mutex;  // guards everything below but the atomic
    std::deque<int> m_pending;
    std::size_t m_inFlight = 0;
    std::vector<Fate> m_fates;
    std::vector<ListedRecord<E>> m_ready;
    std::vector<int> m_now;
    bool m_changed = false;
    bool m_movedAny = false;
    std::atomic<bool> m_done{false};
    // Setting a file aside changes what the store remembers of names: one at a time.
    std::mutex m_settingAside;
};

template <typename R, typename E>
RecordListing<R, E>::RecordListing(RecordStore<R>& store, Keep keep) : m_store(store), m_keep(std::move(keep)) {
    m_store.renumber();
    m_numbers = m_store.numbers();
    m_pending.assign(m_numbers.begin(), m_numbers.end());
    m_fates.assign(m_numbers.size(), Fate::Waiting);
    if (m_numbers.empty()) m_done.store(true, std::memory_order_release);
}

template <typename R, typename E>
void RecordListing<R, E>::prefer(const std::vector<int>& numbers) {
    std::lock_guard lock(m_mutex);
    const std::unordered_set<int> waiting(m_pending.begin(), m_pending.end());
    std::unordered_set<int> first;
    std::deque<int> order;
    for (int n : numbers)
        if (waiting.count(n) && first.insert(n).second) order.push_back(n);
    for (int n : m_pending)
        if (!first.count(n)) order.push_back(n);
    m_pending = std::move(order);
}

template <typename R, typename E>
Result<E> RecordListing<R, E>::check(int number, Scratch& scratch) {
    try {
        if (auto read = m_store.readUsableInto(number, scratch.buffer, scratch.record); !read) return read.error();
        return m_keep(std::move(scratch.record));
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to read it"};
    }
}

template <typename R, typename E>
bool RecordListing<R, E>::step(std::size_t files) {
    for (std::size_t k = 0; k < files; ++k) {
        int number = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) return false;
            number = m_pending.front();
            m_pending.pop_front();
            ++m_inFlight;
        }
        Scratch scratch = Scratch::take();
        Result<E> kept = check(number, scratch);
        Scratch::keep(std::move(scratch));
        Fate fate = Fate::Kept;
        if (!kept) {
            std::lock_guard lock(m_settingAside);
            fate = m_store.setAside(number, kept.error().message) ? Fate::SetAside : Fate::Skipped;
        }
        bool last = false;
        {
            std::lock_guard lock(m_mutex);
            m_fates[indexOf(number)] = fate;
            if (kept) m_ready.push_back({number, std::move(*kept)});
            m_movedAny = m_movedAny || fate == Fate::SetAside;
            last = --m_inFlight == 0 && m_pending.empty();
        }
        // Only the step that checked the last file gets here: no other step touches the folder.
        if (last) settle();
    }
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

template <typename R, typename E>
void RecordListing<R, E>::settle() {
    bool movedAny;
    {
        std::lock_guard lock(m_mutex);
        movedAny = m_movedAny;
    }
    if (movedAny) m_store.renumber();
    // Renumbering keeps the order, so the files still there take the current numbers in turn.
    const std::vector<int> now = m_store.numbers();
    std::vector<int> mapped(m_numbers.size(), -1);
    std::size_t k = 0;
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        if (m_fates[i] == Fate::SetAside) continue;
        const int number = k < now.size() ? now[k] : m_numbers[i];
        ++k;
        if (m_fates[i] == Fate::Kept) mapped[i] = number;
    }
    if (k != now.size())
        log::warn(std::string(m_store.name()) + " folder: the files changed while they were listed");
    {
        std::lock_guard lock(m_mutex);
        m_now = std::move(mapped);
        m_changed = k != now.size();
    }
    m_done.store(true, std::memory_order_release);
}

template <typename R, typename E>
void RecordListing<R, E>::take(std::vector<ListedRecord<E>>& out) {
    std::lock_guard lock(m_mutex);
    for (auto& r : m_ready) out.push_back(std::move(r));
    m_ready.clear();
}

template <typename R, typename E>
int RecordListing<R, E>::numberNow(int listed) const {
    const std::size_t i = indexOf(listed);
    if (i == m_numbers.size() || m_numbers[i] != listed) return -1;
    if (!done()) return listed;
    std::lock_guard lock(m_mutex);
    return m_now[i];
}

template <typename R, typename E>
bool RecordListing<R, E>::checked(int listed) const {
    const std::size_t i = indexOf(listed);
    if (i == m_numbers.size() || m_numbers[i] != listed) return false;
    std::lock_guard lock(m_mutex);
    return m_fates[i] != Fate::Waiting;
}

template <typename R, typename E>
bool RecordListing<R, E>::changed() const {
    std::lock_guard lock(m_mutex);
    return m_changed;
}

template <typename R, typename E>
std::vector<ListedRecord<E>> RecordListing<R, E>::rest() {
    std::vector<ListedRecord<E>> out;
    take(out);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    for (auto& r : out) r.number = numberNow(r.number);
    return out;
}

} // namespace bb
