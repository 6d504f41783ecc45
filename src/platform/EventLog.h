#pragma once
// A record of what the app did to the device (sounds, music, links, quit), one line per event,
// in order. The off-screen driver writes it to --log; screen tests read it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bb::platform {

class EventLog {
public:
    void add(std::string line);
    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    /// Also writes every line, as it comes, to this file; "-" is standard output, where each line
    /// starts with "event " to stand apart from the run's other output (the browser's console).
    bool openFile(const std::filesystem::path& file);

private:
    std::vector<std::string> m_lines;
    std::ofstream m_file;
    bool m_toStdout = false;
};

} // namespace bb::platform
