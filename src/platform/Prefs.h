#pragma once
// The preferences store: typed values by key, kept in one file, written atomically, with an
// integrity check so that a damaged or hand-edited file is ignored (defaults apply).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bb::platform {

class Prefs {
public:
    /// The largest preferences file that is read; the app's own is a few hundred bytes.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    /// How many rejected files are kept beside the store: "<file>.bad" (the newest), ".bad.1", ...
    static constexpr int kKeptBadFiles = 3;

    /// Reads the file if it exists and passes its check; otherwise starts empty. A file that fails
    /// (damaged, edited, not a regular file, too large) is set aside as "<file>.bad".
    explicit Prefs(std::filesystem::path file);

    /// Parses the text of a preferences file; false when it fails its check or its format.
    static bool parse(std::string_view text, std::map<std::string, std::variant<int, float, bool, std::string>>& out);

    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    /// The stored value when it lies in [lo, hi], else the fallback: a number out of its range
    /// (an edited or damaged file) has no nearest meaning, such as a language 99.
    int getInt(const std::string& key, int fallback, int lo, int hi) const;
    /// The stored value clamped into [lo, hi]; the fallback when it is not a number (NaN).
    float getFloat(const std::string& key, float fallback, float lo, float hi) const;
    bool getBool(const std::string& key, bool fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;
    bool has(const std::string& key) const { return m_values.count(key) != 0; }

    /// Writing changes memory only; flush() saves to storage.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    /// Saves to storage when anything changed. False when the disk refused (memory keeps the values).
    bool flush();
    /// How many times flush() wrote the file (tests check the flush rules with it).
    int flushCount() const { return m_flushCount; }
    /// True when an existing file was rejected at load because it failed its check.
    bool loadRejected() const { return m_rejected; }
    const std::filesystem::path& file() const { return m_file; }

private:
    using Value = std::variant<int, float, bool, std::string>;
    std::filesystem::path m_file;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
    bool m_rejected = false;
    int m_flushCount = 0;
};

} // namespace bb::platform
