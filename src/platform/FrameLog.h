#pragma once
// One line per frame for finding the frame that hitches: its number and the wall milliseconds of
// its update, its drawing and its present, and, in an off-screen run, the script line it ran
// for. `--frame-log FILE` writes it; each line reaches the file as it is written, so a run that
// is killed or hangs keeps every frame up to the last one it finished.
//
//   frame 41 update 0.214 draw 6.031 present 0.118 line 7 tap OnClickPlay
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace bb::platform {

class FrameLog {
public:
    /// The log writing to `file` (emptied first), or null when the file cannot be made.
    static std::unique_ptr<FrameLog> open(const std::filesystem::path& file);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// The script line the next frames run for (the off-screen driver); a line number of 0 says
    /// none.
    void setScriptLine(std::size_t number, std::string_view text);
    /// One finished frame.
    void frame(std::uint64_t number, double updateMs, double drawMs, double presentMs);

private:
    explicit FrameLog(std::FILE* file) : m_file(file) {}
    std::FILE* m_file;
    std::size_t m_lineNumber = 0;
    std::string m_lineText;
};

} // namespace bb::platform
