/*
 * Turns a list of backup entries into the manifest's text and reads such text back. Writing works
 * the counts out from the entries, so the two cannot disagree. Reading walks the lines once, in a
 * fixed order, through helpers that each accept a single spelling of a value, and gives out a
 * Manifest only when the whole text has passed. The reader also insists on the order of kinds, so
 * entries must be in that order before text() is called, or the result will not parse.
 */
#include "core/records/BackupManifest.h"

#include "core/records/RecordFolder.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace bb::backup {
namespace {

// The trailing space belongs to the header: in "bubblebloom-backup 1" what follows it is exactly
// the format number.
constexpr std::string_view kHeader = "bubblebloom-backup ";

// Digits only, no sign, no leading zero, within [0, max].
bool parseUnsigned(std::string_view s, std::uint64_t max, std::uint64_t& out) {
    // Twenty digits are enough for the largest 64-bit value. "0" passes; "", "007" and "+7" do
    // not.
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A twenty-digit number can still exceed 64 bits; from_chars then reports an error instead of
    // wrapping around.
    return ec == std::errc{} && p == s.data() + s.size() && out <= max;
}

bool parseCrc(std::string_view s, std::uint32_t& out) {
    // from_chars alone would also take "9A" or a short number, so length and lower case are
    // checked first, to match what text() writes.
    if (s.size() != 8) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc{} && p == s.data() + s.size();
}

// A word of printable ASCII without spaces: the app version, the id, the date.
bool plainWord(std::string_view s, std::size_t max) {
    if (s.empty() || s.size() > max) return false;
    // Bytes above 0x7f are refused whether char is signed (they are negative, so below the space)
    // or unsigned (above '~').
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Hands out views into the text without copying, so the text must outlive every line taken from
// it.
class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}
    bool next(std::string_view& line) {
        if (m_at >= m_text.size()) return false;
        auto end = m_text.find('\n', m_at);
        if (end == std::string_view::npos) return false;  // every line ends with a newline
        line = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }
    bool atEnd() const { return m_at == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// "key value" with exactly that key.
bool keyed(Lines& lines, std::string_view key, std::string_view& value) {
    std::string_view line;
    // The length test comes before line[key.size()], which would otherwise read past a line that
    // is just the key. An "app " with nothing after it passes here with an empty value, which the
    // callers' checks then refuse.
    if (!lines.next(line) || !line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
        return false;
    value = line.substr(key.size() + 1);
    return true;
}

} // namespace

std::string_view folderOf(Kind kind) {
    switch (kind) {
    case Kind::Avatar: return "Avatar";
    case Kind::Scene: return "Scene";
    case Kind::Movie: return "Movie";
    case Kind::Settings: break;
    }
    return kSettingsName;
}

// The number is written without padding, the one form parse() accepts, and so one record has just
// one name.
std::string ManifestEntry::name() const {
    if (kind == Kind::Settings) return std::string(kSettingsName);
    return std::string(folderOf(kind)) + "/" + std::to_string(number);
}

std::string ManifestEntry::label() const {
    if (kind == Kind::Settings) return "the settings";
    return std::string(folderOf(kind)) + " " + std::to_string(number);
}

Counts Manifest::counts() const {
    Counts c;
    for (const auto& e : entries) {
        if (e.kind == Kind::Avatar) ++c.avatars;
        if (e.kind == Kind::Scene) ++c.scenes;
        if (e.kind == Kind::Movie) ++c.movies;
    }
    return c;
}

bool Manifest::settings() const {
    for (const auto& e : entries)
        if (e.kind == Kind::Settings) return true;
    return false;
}

std::string Manifest::text() const {
    const Counts c = counts();
    std::string out = std::string(kHeader) + std::to_string(kFormat) + "\n";
    out += "app " + app + "\nid " + id + "\nmade " + made + "\n";
    out += "avatars " + std::to_string(c.avatars) + "\nscenes " + std::to_string(c.scenes) + "\nmovies " +
           std::to_string(c.movies) + "\nsettings " + (settings() ? "1" : "0") + "\n";
    for (const auto& e : entries) {
        char crc[9];
        // Eight digits and the terminator fill the nine chars. Padding (0x1a becomes "0000001a")
        // keeps the text's length the same for any checksum, which ManifestSource relies on when
        // it states its size early.
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(e.crc));
        out += e.name() + " " + std::to_string(e.size) + " " + crc + "\n";
    }
    out += "end\n";
    return out;
}

Result<Manifest> Manifest::parse(std::string_view text) {
    const Error damaged{"its list of contents is damaged"};
    Lines lines(text);
    std::string_view line;
    if (!lines.next(line) || !line.starts_with(kHeader)) return Error{"it has no list of contents of a backup"};
    std::uint64_t format = 0;
    if (!parseUnsigned(line.substr(kHeader.size()), 1000000, format)) return damaged;
    // Decided before any further line is read, since a later format may lay those out differently.
    // Format 2 gets this message, format 0 counts as damaged.
    if (format > static_cast<std::uint64_t>(kFormat))
        return Error{"it was made by a newer version of the app (backup format " + std::to_string(format) + ")"};
    if (format < 1) return damaged;

    Manifest m;
    std::string_view v;
    if (!keyed(lines, "app", v) || !plainWord(v, 40)) return damaged;
    m.app = v;
    if (!keyed(lines, "id", v) || !plainWord(v, 64)) return damaged;
    m.id = v;
    if (!keyed(lines, "made", v) || !plainWord(v, 40)) return damaged;
    m.made = v;
    std::uint64_t want[4] = {};
    const char* keys[4] = {"avatars", "scenes", "movies", "settings"};
    for (int k = 0; k < 4; ++k)
        if (!keyed(lines, keys[k], v) || !parseUnsigned(v, k == 3 ? 1 : kMaxEntries, want[k])) return damaged;

    std::set<std::string> seen;
    int lastKind = -1;
    while (true) {
        if (!lines.next(line)) return damaged;
        if (line == "end") break;
        auto s1 = line.find(' ');
        // When there is no first space, npos is passed on as it is; npos + 1 would wrap to 0 and
        // search from the start. For "Scene/0 40213 77aa01bc" s1 is 7 and s2 is 13, so the size is
        // the five characters from 8.
        auto s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos || line.find(' ', s2 + 1) != std::string_view::npos) return damaged;
        std::string_view name = line.substr(0, s1);
        ManifestEntry e;
        if (name == kSettingsName) {
            e.kind = Kind::Settings;
        } else {
            auto slash = name.find('/');
            if (slash == std::string_view::npos) return damaged;
            std::string_view folder = name.substr(0, slash);
            if (folder == "Avatar") e.kind = Kind::Avatar;
            else if (folder == "Scene") e.kind = Kind::Scene;
            else if (folder == "Movie") e.kind = Kind::Movie;
            else return damaged;
            std::uint64_t number = 0;
            // The limit is the largest int, so the cast below loses nothing. A second slash, as in
            // "Scene/1/2", fails here because it is not a digit.
            if (!parseUnsigned(name.substr(slash + 1), 0x7fffffff, number)) return damaged;
            e.number = static_cast<int>(number);
        }
        // Avatars, scenes, movies, the settings: in that order, each name once.
        if (static_cast<int>(e.kind) < lastKind || !seen.insert(std::string(name)).second) return damaged;
        lastKind = static_cast<int>(e.kind);
        if (!parseUnsigned(line.substr(s1 + 1, s2 - s1 - 1), RecordFolder::kMaxFileBytes, e.size)) return damaged;
        if (!parseCrc(line.substr(s2 + 1), e.crc)) return damaged;
        m.entries.push_back(e);
        if (m.entries.size() > static_cast<std::size_t>(kMaxEntries)) return damaged;
    }
    if (!lines.atEnd()) return damaged;
    // A list that lost or gained a whole line can still be well formed line by line; comparing
    // with the counts at the top reveals it.
    const Counts c = m.counts();
    if (static_cast<std::uint64_t>(c.avatars) != want[0] || static_cast<std::uint64_t>(c.scenes) != want[1] ||
        static_cast<std::uint64_t>(c.movies) != want[2] || (m.settings() ? 1u : 0u) != want[3])
        return damaged;
    return m;
}

} // namespace bb::backup
