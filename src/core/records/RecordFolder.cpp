#include "core/records/RecordFolder.h"

#include "base/Files.h"
#include "base/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unistd.h>

namespace bb {
namespace fs = std::filesystem;

namespace {

// A file being renumbered is parked under this prefix when its new name is still taken. The
// parked name keeps the file's number, so a renumbering cut short by a crash is finished by the
// next one instead of the file being taken for a stray.
constexpr std::string_view kParkPrefix = "renumbering-";

std::string errorText(const std::error_code& ec) { return ec.message(); }

bool isFile(const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_regular_file(ec);
}

// True when an entry of this name exists (a dangling link counts as one). A missing entry is
// not an error; any other failure to look is left in `ec`.
bool taken(const fs::path& p, std::error_code& ec) {
    bool found = fs::exists(fs::symlink_status(p, ec));
    if (ec == std::errc::no_such_file_or_directory) ec.clear();
    return found;
}

// Renames without ever replacing an existing entry, also when another writer takes the name
// at the same moment.
Status renameFresh(const fs::path& from, const fs::path& to) {
    auto moved = files::moveNoReplace(from, to);
    if (!moved) return Error{"cannot rename " + from.string() + ": " + moved.error().message};
    if (!*moved) return Error{"cannot rename " + from.string() + ": " + to.string() + " exists"};
    return okStatus();
}

// The number a parked name carries: "renumbering-<value>-<n>".
std::optional<std::int32_t> parkedNumber(const std::string& name) {
    if (!name.starts_with(kParkPrefix)) return std::nullopt;
    std::string rest = name.substr(kParkPrefix.size());
    auto dash = rest.rfind('-');
    if (dash == std::string::npos || dash == 0) return std::nullopt;
    return RecordFolder::parseNumber(rest.substr(0, dash));
}

// The scratch file of a record's save: "<number>.tmp<process>_<counter>".
bool recordScratch(const std::string& name, long* pid) {
    return files::isScratchName(name, pid) && RecordFolder::parseNumber(name.substr(0, name.rfind(".tmp")));
}

} // namespace

RecordFolder::RecordFolder(fs::path dataDir, std::string name)
    : m_path(dataDir / name), m_broken(dataDir / "Broken" / name) {}

std::optional<std::int32_t> RecordFolder::parseNumber(const std::string& name) {
    // Decimal digits with an optional sign, nothing else; the value must fit in 32 bits.
    const char* b = name.data();
    const char* e = b + name.size();
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-') return std::nullopt;
    }
    if (b == e) return std::nullopt;
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc{} || p != e) return std::nullopt;
    return v;
}

bool RecordFolder::exists() const {
    std::error_code ec;
    return fs::is_directory(m_path, ec);
}

std::vector<std::string> RecordFolder::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec))
        if (isFile(*it)) out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> RecordFolder::numbers() const {
    std::vector<int> out;
    for (const auto& name : names())
        if (auto v = parseNumber(name)) out.push_back(*v);
    std::sort(out.begin(), out.end());
    return out;
}

int RecordFolder::count() const { return static_cast<int>(names().size()); }

fs::path RecordFolder::fileOf(int index) const { return m_path / std::to_string(index); }

bool RecordFolder::has(int index) const {
    std::error_code ec;
    return index >= 0 && fs::is_regular_file(fileOf(index), ec);
}

Status RecordFolder::moveToBroken(const fs::path& file, const std::string& keptName) {
    std::error_code ec;
    fs::create_directories(m_broken, ec);
    if (ec) return Error{"cannot create " + m_broken.string() + ": " + errorText(ec)};
    // Keep the name when it is free; otherwise add a counter. Long names are shortened so that the
    // counter still fits in a file name. A name taken while the file moves is passed over like one
    // taken before.
    std::string base = keptName.substr(0, 200);
    fs::path target = m_broken / base;
    for (int i = 1;; ++i) {
        if (taken(target, ec) || ec) {
            if (ec) return Error{"cannot look into " + m_broken.string() + ": " + errorText(ec)};
        } else {
            auto moved = files::moveNoReplace(file, target);
            if (!moved) return moved.error();
            if (*moved) break;
        }
        target = m_broken / (base + "." + std::to_string(i));
    }
    log::warn("moved " + file.string() + " aside to " + target.string());
    return okStatus();
}

void RecordFolder::removeScratchFiles() {
    // A save that was killed leaves its scratch file; the record beside it is whole (the rename
    // that would have replaced it never happened). Scratch files of this process may belong to a
    // save still under way, so only other processes' ones go. Older versions of the app moved
    // them into the broken folder, where they are removed too.
    const long self = static_cast<long>(::getpid());
    auto scratch = [](std::string name, bool inBroken, long* pid) {
        if (!inBroken) return recordScratch(name, pid);
        if (inBroken) {
            // A counter ".<n>" may have been added when it was moved aside.
            auto dot = name.rfind('.');
            if (dot != std::string::npos && dot + 1 < name.size() &&
                name.find_first_not_of("0123456789", dot + 1) == std::string::npos &&
                files::isScratchName(std::string_view(name).substr(0, dot)))
                name.resize(dot);
        }
        return recordScratch(name, pid);
    };
    for (const fs::path* dir : {&m_path, &m_broken}) {
        const bool inBroken = dir == &m_broken;
        std::vector<fs::path> doomed;
        std::error_code ec;
        for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
            long pid = 0;
            if (isFile(*it) && scratch(it->path().filename().string(), inBroken, &pid) && (inBroken || pid != self))
                doomed.push_back(it->path());
        }
        for (const auto& f : doomed) {
            if (fs::remove(f, ec)) log::info("removed the scratch file " + f.string() + " of an unfinished save");
            else if (ec) log::warn("cannot remove the scratch file " + f.string() + ": " + errorText(ec));
        }
    }
}

Result<int> RecordFolder::renumber() {
    removeScratchFiles();
    struct Entry {
        std::string name;
        std::int32_t value;
    };
    std::vector<Entry> files, others;
    std::vector<std::string> strays;
    std::error_code ec;
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        auto number = parseNumber(name);
        auto v = number ? number : parkedNumber(name);
        if (isFile(*it)) {
            if (v) files.push_back({name, *v});
            else if (!recordScratch(name, nullptr)) strays.push_back(name); // a save under way is left alone
        } else if (number) {
            // A folder, pipe or link named like a record would block that number.
            others.push_back({name, *number});
        }
    }
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Error{"cannot list " + m_path.string() + ": " + errorText(ec)};

    auto original = [&](const std::string& name) {
        auto it = m_originalNames.find(name);
        return it == m_originalNames.end() ? name : it->second;
    };
    for (const auto& name : strays) {
        if (auto s = moveToBroken(m_path / name, original(name)); !s)
            log::warn("the stray file " + name + " stays in " + m_path.string() + " and is skipped: " + s.error().message);
    }
    std::vector<std::int32_t> blocked;
    for (const auto& e : others) {
        if (auto s = moveToBroken(m_path / e.name, e.name); !s) {
            log::warn(e.name + " in " + m_path.string() + " is not a file and stays; its number is skipped: " +
                      s.error().message);
            blocked.push_back(e.value);
        }
    }
    std::sort(blocked.begin(), blocked.end());

    // Entries were listed in directory order; sorting by name first keeps equal values in name order.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::stable_sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });

    auto renamed = [&](const std::string& from, const std::string& to) {
        std::string first = original(from);
        m_originalNames.erase(from);
        if (first != to) m_originalNames[to] = first;
    };
    std::unordered_map<std::string, std::size_t> holder;
    for (std::size_t k = 0; k < files.size(); ++k) holder.emplace(files[k].name, k);
    int parked = 0;
    std::int64_t next = 0;
    for (std::size_t k = 0; k < files.size(); ++k) {
        while (std::binary_search(blocked.begin(), blocked.end(), next)) ++next;
        std::string target = std::to_string(next++);
        if (files[k].name == target) continue;
        // Files are taken in ascending order, but names such as "-1" and "0", or "07" and "7",
        // mean the new name can still belong to a later file: park that file first.
        if (auto it = holder.find(target); it != holder.end()) {
            std::size_t j = it->second;
            std::string park;
            do {
                park = std::string(kParkPrefix) + std::to_string(files[j].value) + "-" + std::to_string(parked++);
            } while (taken(m_path / park, ec));
            if (auto s = renameFresh(m_path / files[j].name, m_path / park); !s) return s.error();
            renamed(files[j].name, park);
            holder.erase(it);
            holder.emplace(park, j);
            files[j].name = park;
        }
        if (auto s = renameFresh(m_path / files[k].name, m_path / target); !s) return s.error();
        renamed(files[k].name, target);
        holder.erase(files[k].name);
        holder.emplace(target, k);
        files[k].name = target;
    }
    return static_cast<int>(files.size());
}

Result<RecordFolder::Bytes> RecordFolder::read(int index) const {
    if (index < 0) return Error{"no record " + std::to_string(index)};
    return files::readAll(fileOf(index), kMaxFileBytes);
}

Status RecordFolder::read(int index, Bytes& buffer) const {
    if (index < 0) return Error{"no record " + std::to_string(index)};
    return files::readInto(fileOf(index), buffer, kMaxFileBytes);
}

Status RecordFolder::write(int index, const Bytes& bytes) {
    if (index < 0) return Error{"cannot write record " + std::to_string(index)};
    std::error_code ec;
    fs::create_directories(m_path, ec);
    if (ec) return Error{"cannot create " + m_path.string() + ": " + errorText(ec)};
    return files::writeAtomic(fileOf(index), bytes);
}

Result<int> RecordFolder::writeNew(int index, const Bytes& bytes) {
    if (index < 0) return Error{"cannot write record " + std::to_string(index)};
    std::error_code ec;
    fs::create_directories(m_path, ec);
    if (ec) return Error{"cannot create " + m_path.string() + ": " + errorText(ec)};
    for (std::int64_t k = index; k <= std::numeric_limits<std::int32_t>::max(); ++k) {
        int n = static_cast<int>(k);
        // Taken names are passed over cheaply; writeNew() itself settles a race with another writer.
        if (taken(fileOf(n), ec)) continue;
        auto written = files::writeNew(fileOf(n), bytes.data(), bytes.size());
        if (!written) return written.error();
        if (*written) return n;
    }
    return Error{"no free record number in " + m_path.string()};
}

Status RecordFolder::copy(int index) {
    auto n = renumber();
    if (!n) return n.error();
    if (index < 0 || index >= *n) return Error{"no record " + std::to_string(index) + " to copy in " + m_path.string()};
    std::vector<int> expected(static_cast<std::size_t>(*n));
    for (int k = 0; k < *n; ++k) expected[static_cast<std::size_t>(k)] = k;
    if (numbers() != expected) return Error{"the records in " + m_path.string() + " are not numbered without gaps"};
    for (int k = *n - 1; k >= index; --k)
        if (auto s = renameFresh(fileOf(k), fileOf(k + 1)); !s) return s;
    auto bytes = files::readAll(fileOf(index + 1), kMaxFileBytes);
    if (!bytes) return bytes.error();
    // The number was freed a moment ago; should another writer have taken it since, its file
    // stays and the copy is not made.
    auto written = files::writeNew(fileOf(index), *bytes);
    if (!written) return written.error();
    if (!*written)
        return Error{"cannot copy record " + std::to_string(index + 1) + " in " + m_path.string() + ": number " +
                     std::to_string(index) + " was taken meanwhile"};
    return okStatus();
}

Status RecordFolder::remove(int index) {
    std::error_code ec;
    if (index < 0 || !has(index) || !fs::remove(fileOf(index), ec))
        return Error{"cannot delete " + fileOf(index).string() + (ec ? ": " + errorText(ec) : ": no such file")};
    m_originalNames.erase(std::to_string(index));
    files::changed();
    return okStatus();
}

Status RecordFolder::quarantine(int index) {
    if (!has(index)) return Error{"no record " + std::to_string(index) + " in " + m_path.string()};
    std::string name = std::to_string(index);
    auto it = m_originalNames.find(name);
    auto moved = moveToBroken(fileOf(index), it == m_originalNames.end() ? name : it->second);
    if (moved) m_originalNames.erase(name);
    return moved;
}

} // namespace bb
