#include "platform/FrameLog.h"

namespace bb::platform {

std::unique_ptr<FrameLog> FrameLog::open(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return nullptr;
    return std::unique_ptr<FrameLog>(new FrameLog(f));
}

FrameLog::~FrameLog() { std::fclose(m_file); }

void FrameLog::setScriptLine(std::size_t number, std::string_view text) {
    m_lineNumber = number;
    // A line break in the text would split the frame's line in two.
    m_lineText.assign(text.substr(0, text.find_first_of("\r\n")));
}

void FrameLog::frame(std::uint64_t number, double updateMs, double drawMs, double presentMs) {
    std::fprintf(m_file, "frame %llu update %.3f draw %.3f present %.3f", static_cast<unsigned long long>(number),
                 updateMs, drawMs, presentMs);
    if (m_lineNumber > 0) std::fprintf(m_file, " line %zu %s", m_lineNumber, m_lineText.c_str());
    std::fputc('\n', m_file);
    // Into the system's hands at once: a killed process keeps what it handed over.
    std::fflush(m_file);
}

} // namespace bb::platform
