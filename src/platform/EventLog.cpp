/*
 * Collects event lines in memory and copies each, flushed at once, to whichever outputs openFile
 * has enabled.
 */
#include "platform/EventLog.h"

#include <iostream>

namespace bb::platform {

void EventLog::add(std::string line) {
    if (m_file.is_open()) m_file << line << '\n' << std::flush;
    if (m_toStdout) std::cout << "event " << line << std::endl;
    // Moved last, because both outputs above still read the line.
    m_lines.push_back(std::move(line));
}

bool EventLog::openFile(const std::filesystem::path& file) {
    if (file == "-") {
        m_toStdout = true;
        return true;
    }
    // Empties an existing file; lines added earlier stay in memory only.
    m_file.open(file, std::ios::out | std::ios::trunc);
    return m_file.is_open();
}

} // namespace bb::platform
