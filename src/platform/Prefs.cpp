#include "platform/Prefs.h"

#include "base/Files.h"
#include "base/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <vector>

// The file is plain text, one value a line, so that a developer can read it:
//
//   bubblebloom-prefs 1
//   i<TAB>LarkvaneAds<TAB>3
//   f<TAB>MusicVolume<TAB>0.5
//   b<TAB>STutorial<TAB>1
//   s<TAB>Name<TAB>Mia\x09B
//   check<TAB>0123456789abcdef
//
// The last line holds a 64-bit FNV-1a hash of every byte before it. It carries no secret: it
// catches a damaged or carelessly edited file, which is then ignored so that defaults apply.
// Keys and strings escape the backslash, tabs, line breaks and other control bytes.

namespace bb::platform {
namespace {

constexpr std::string_view kHeader = "bubblebloom-prefs 1\n";
constexpr std::string_view kCheck = "check\t";

std::uint64_t fnv1a(std::string_view data) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return std::nullopt; // the writer never leaves these bare
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            i += 1;
        } else if (i + 3 < s.size() && s[i + 1] == 'x' && hexDigit(s[i + 2]) >= 0 && hexDigit(s[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 2]) * 16 + hexDigit(s[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A C++ library without floating-point to_chars and from_chars (libc++ 13, in the web build)
// does not define __cpp_lib_to_chars; there floats go through the C library, with as many digits
// as a float needs to read back to the same value.
#if defined(__cpp_lib_to_chars)
constexpr bool kFloatCharconv = true;
#else
constexpr bool kFloatCharconv = false;
#endif

template <typename T>
std::optional<T> parseNumber(std::string_view s) {
    T value{};
    if constexpr (std::is_floating_point_v<T> && !kFloatCharconv) {
        // strtof also takes leading spaces and a plus sign, which from_chars refuses.
        if (s.empty() || s.front() == ' ' || s.front() == '+' || s.front() == '\t') return std::nullopt;
        std::string text(s);
        char* end = nullptr;
        value = std::strtof(text.c_str(), &end);
        if (end != text.c_str() + text.size()) return std::nullopt;
        return value;
    } else {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return value;
    }
}

template <typename T>
std::string formatNumber(T value) {
    char buf[64];
    if constexpr (std::is_floating_point_v<T> && !kFloatCharconv) {
        int n = std::snprintf(buf, sizeof buf, "%.*g", std::numeric_limits<T>::max_digits10, static_cast<double>(value));
        return n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<std::size_t>(n)) : std::string("0");
    } else {
        // to_chars gives the shortest text that reads back to the same value, so floats round-trip.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return ec == std::errc() ? std::string(buf, end) : std::string("0");
    }
}

} // namespace

bool Prefs::parse(std::string_view all, std::map<std::string, Value>& values) {
    if (all.substr(0, kHeader.size()) != kHeader) return false;
    std::size_t checkAt = all.rfind(kCheck);
    if (checkAt == std::string_view::npos || (checkAt > 0 && all[checkAt - 1] != '\n')) return false;
    std::string_view checkLine = all.substr(checkAt + kCheck.size());
    if (checkLine != hex64(fnv1a(all.substr(0, checkAt))) + "\n") return false;

    std::string_view body = all.substr(kHeader.size(), checkAt - kHeader.size());
    while (!body.empty()) {
        std::size_t nl = body.find('\n');
        if (nl == std::string_view::npos) return false;
        std::string_view line = body.substr(0, nl);
        body.remove_prefix(nl + 1);

        std::size_t t1 = line.find('\t');
        std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t1 != 1 || t2 == std::string_view::npos) return false;
        auto key = unescape(line.substr(t1 + 1, t2 - t1 - 1));
        std::string_view raw = line.substr(t2 + 1);
        if (!key || values.count(*key)) return false;

        switch (line[0]) {
        case 'i': {
            auto v = parseNumber<int>(raw);
            if (!v) return false;
            values.emplace(*key, *v);
            break;
        }
        case 'f': {
            auto v = parseNumber<float>(raw);
            if (!v) return false;
            values.emplace(*key, *v);
            break;
        }
        case 'b':
            if (raw != "0" && raw != "1") return false;
            values.emplace(*key, raw == "1");
            break;
        case 's': {
            auto v = unescape(raw);
            if (!v) return false;
            values.emplace(*key, std::move(*v));
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

namespace {

// Keeps the newest few rejected files: ".bad" becomes ".bad.1", and so on; the oldest goes.
void setAside(const std::filesystem::path& file) {
    std::error_code ec;
    auto bad = [&](int n) {
        std::filesystem::path p = file;
        p += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        return p;
    };
    std::filesystem::remove(bad(Prefs::kKeptBadFiles - 1), ec);
    for (int n = Prefs::kKeptBadFiles - 2; n >= 0; --n) std::filesystem::rename(bad(n), bad(n + 1), ec);
    std::filesystem::rename(file, bad(0), ec);
    if (ec) log::warn("the rejected preferences file could not be set aside: " + ec.message());
    else log::warn("Preferences file failed its check and was set aside as " + bad(0).filename().string() + "; defaults apply");
}

} // namespace

namespace {

// A process ended during a flush (by the signal watchdog, a kill, a crash) leaves its scratch
// file beside the store, whose file is whole. One copy of the app at a time uses a data folder,
// so the scratch files of other processes belong to no flush under way.
void removeDeadScratchFiles(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        long pid = 0;
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry.rfind(".tmp") == name.size() && files::isScratchName(entry, &pid) && pid != self)
            doomed.push_back(it->path());
    }
    for (const auto& f : doomed)
        if (std::filesystem::remove(f, ec)) log::info("removed the scratch file " + f.string() + " of an unfinished save");
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : m_file(std::move(file)) {
    removeDeadScratchFiles(m_file);
    std::error_code ec;
    // symlink_status: a link to a device or a pipe is an entry too, and is set aside unopened.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, ec))) return;

    auto text = files::readText(m_file, kMaxFileBytes);
    std::map<std::string, Value> values;
    if (text && parse(*text, values)) {
        m_values = std::move(values);
        return;
    }
    if (!text) log::warn("Preferences could not be read, defaults apply: " + text.error().message);
    // Keep the rejected file for inspection; the next flush writes a fresh one in its place.
    m_rejected = true;
    setAside(m_file);
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = m_values.find(key);
    const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

int Prefs::getInt(const std::string& key, int fallback, int lo, int hi) const {
    int v = getInt(key, fallback);
    return v >= lo && v <= hi ? v : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback, float lo, float hi) const {
    float v = getFloat(key, fallback);
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    auto it = m_values.find(key);
    const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

bool Prefs::getBool(const std::string& key, bool fallback) const {
    auto it = m_values.find(key);
    const bool* v = it == m_values.end() ? nullptr : std::get_if<bool>(&it->second);
    return v ? *v : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = m_values.find(key);
    const std::string* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

// Every set counts as a change, even to the same value, so that a flush the caller asks for
// right after a set always reaches the disk.
void Prefs::setInt(const std::string& key, int value) {
    m_values[key] = value;
    m_dirty = true;
}

void Prefs::setFloat(const std::string& key, float value) {
    m_values[key] = value;
    m_dirty = true;
}

void Prefs::setBool(const std::string& key, bool value) {
    m_values[key] = value;
    m_dirty = true;
}

void Prefs::setString(const std::string& key, const std::string& value) {
    m_values[key] = value;
    m_dirty = true;
}

bool Prefs::flush() {
    if (!m_dirty) return true;

    std::string text(kHeader);
    for (const auto& [key, value] : m_values) {
        std::string line;
        if (const int* i = std::get_if<int>(&value)) {
            line = "i\t" + escape(key) + "\t" + formatNumber(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            line = "f\t" + escape(key) + "\t" + formatNumber(*f);
        } else if (const bool* b = std::get_if<bool>(&value)) {
            line = "b\t" + escape(key) + "\t" + (*b ? "1" : "0");
        } else {
            line = "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value));
        }
        text += line;
        text += '\n';
    }
    text += std::string(kCheck) + hex64(fnv1a(text)) + "\n";

    auto written = files::writeAtomic(m_file, text);
    if (!written) {
        log::warn("Preferences could not be saved: " + written.error().message);
        return false;
    }
    m_dirty = false;
    ++m_flushCount;
    return true;
}

} // namespace bb::platform
