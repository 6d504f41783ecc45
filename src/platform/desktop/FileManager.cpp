/*
 * Opens the folder of a saved file by starting xdg-open with a percent-encoded address. Success
 * means only that the program started; what it does afterwards is not reported.
 */
#include "platform/desktop/FileManager.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#endif

#include <cstring>
#include <vector>

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace bb::platform {

std::string fileAddress(const std::filesystem::path& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("-._~/", c) != nullptr;
        // strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
        // here.
        if (plain && c != 0) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes "%20". The bytes are unsigned so
            // that those above 127 index the table correctly.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

Status showInFileManager(const std::filesystem::path& file) {
#if defined(__EMSCRIPTEN__)
    (void)file;
    return Error{"a page has no file manager"};
#else
    // A bare file name has no parent, so the current folder stands in; it is made absolute below
    // because the address needs a full path.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::string program = "xdg-open";
    std::string address = fileAddress(std::filesystem::absolute(folder));
    std::vector<char*> argv = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, hence strerror(e) and not errno.
    if (int e = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ); e != 0)
        return Error{std::string("the file manager did not start: ") + std::strerror(e)};
    // xdg-open hands the folder on and ends; its end is collected away from the interface thread.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return okStatus();
#endif
}

} // namespace bb::platform
