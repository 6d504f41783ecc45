#pragma once
// The preferences store: typed values by key, kept in one file, written atomically, with an
// integrity check so that a damaged or hand-edited file is ignored (defaults apply).
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace bb::platform {

class Prefs {
public:
    /// Reads the file if it exists and passes its check; otherwise starts empty.
    explicit Prefs(std::filesystem::path file);

    int getInt(const std::string& key, int fallback) const;
    float getFloat(const std::string& key, float fallback) const;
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
