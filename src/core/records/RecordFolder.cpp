#include "core/records/RecordFolder.h"

#include "base/Files.h"
#include "base/Log.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <unordered_map>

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

// Renames without ever replacing an existing file.
Status renameFresh(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec) || ec) return Error{"cannot rename " + from.string() + ": " + to.string() + " exists"};
    fs::rename(from, to, ec);
    if (ec) return Error{"cannot rename " + from.string() + " to " + to.string() + ": " + errorText(ec)};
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
    fs::directory_iterator it(m_path, ec);
    if (ec) return out;
    for (const auto& e : it)
        if (isFile(e)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int RecordFolder::count() const { return static_cast<int>(names().size()); }

fs::path RecordFolder::fileOf(int index) const { return m_path / std::to_string(index); }

bool RecordFolder::has(int index) const {
    std::error_code ec;
    return index >= 0 && fs::is_regular_file(fileOf(index), ec);
}

Status RecordFolder::moveToBroken(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(m_broken, ec);
    if (ec) return Error{"cannot create " + m_broken.string() + ": " + errorText(ec)};
    // Keep the name when it is free; otherwise add a counter. Long names are shortened so that the
    // counter still fits in a file name.
    std::string base = file.filename().string().substr(0, 200);
    fs::path target = m_broken / base;
    for (int i = 1; fs::exists(target, ec) || ec; ++i) {
        if (ec) return Error{"cannot look into " + m_broken.string() + ": " + errorText(ec)};
        target = m_broken / (base + "." + std::to_string(i));
    }
    fs::rename(file, target, ec);
    if (ec) return Error{"cannot move " + file.string() + " to " + target.string() + ": " + errorText(ec)};
    log::warn("moved " + file.string() + " aside to " + target.string());
    return okStatus();
}

Result<int> RecordFolder::renumber() {
    struct Entry {
        std::string name;
        std::int32_t value;
    };
    std::vector<Entry> files;
    for (auto& name : names()) {
        auto v = parseNumber(name);
        if (!v) v = parkedNumber(name);
        if (v) {
            files.push_back({name, *v});
        } else if (auto s = moveToBroken(m_path / name); !s) {
            return s.error();
        }
    }
    // names() is sorted by name, so equal values keep that order.
    std::stable_sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });

    std::unordered_map<std::string, std::size_t> holder;
    for (std::size_t k = 0; k < files.size(); ++k) holder.emplace(files[k].name, k);
    int parked = 0;
    for (std::size_t k = 0; k < files.size(); ++k) {
        std::string target = std::to_string(k);
        if (files[k].name == target) continue;
        // Files are taken in ascending order, but names such as "-1" and "0", or "07" and "7",
        // mean the new name can still belong to a later file: park that file first.
        if (auto it = holder.find(target); it != holder.end()) {
            std::size_t j = it->second;
            std::string park;
            std::error_code ec;
            do {
                park = std::string(kParkPrefix) + std::to_string(files[j].value) + "-" + std::to_string(parked++);
            } while (fs::exists(m_path / park, ec));
            if (auto s = renameFresh(m_path / files[j].name, m_path / park); !s) return s.error();
            holder.erase(it);
            holder.emplace(park, j);
            files[j].name = park;
        }
        if (auto s = renameFresh(m_path / files[k].name, m_path / target); !s) return s.error();
        holder.erase(files[k].name);
        holder.emplace(target, k);
        files[k].name = target;
    }
    return static_cast<int>(files.size());
}

Result<RecordFolder::Bytes> RecordFolder::read(int index) const {
    if (index < 0) return Error{"no record " + std::to_string(index)};
    return files::readAll(fileOf(index));
}

Status RecordFolder::write(int index, const Bytes& bytes) {
    if (index < 0) return Error{"cannot write record " + std::to_string(index)};
    std::error_code ec;
    fs::create_directories(m_path, ec);
    if (ec) return Error{"cannot create " + m_path.string() + ": " + errorText(ec)};
    return files::writeAtomic(fileOf(index), bytes);
}

Status RecordFolder::copy(int index) {
    auto n = renumber();
    if (!n) return n.error();
    if (index < 0 || index >= *n) return Error{"no record " + std::to_string(index) + " to copy in " + m_path.string()};
    for (int k = *n - 1; k >= index; --k)
        if (auto s = renameFresh(fileOf(k), fileOf(k + 1)); !s) return s;
    auto bytes = files::readAll(fileOf(index + 1));
    if (!bytes) return bytes.error();
    return files::writeAtomic(fileOf(index), *bytes);
}

Status RecordFolder::remove(int index) {
    std::error_code ec;
    if (index < 0 || !fs::remove(fileOf(index), ec))
        return Error{"cannot delete " + fileOf(index).string() + (ec ? ": " + errorText(ec) : ": no such file")};
    return okStatus();
}

Status RecordFolder::quarantine(int index) {
    if (!has(index)) return Error{"no record " + std::to_string(index) + " in " + m_path.string()};
    return moveToBroken(fileOf(index));
}

} // namespace bb
