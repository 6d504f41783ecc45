#pragma once
// FFmpeg's error codes as words, for the messages of the video export.
extern "C" {
#include <libavutil/error.h>
}

#include <string>

namespace bb::capture {

inline std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace bb::capture
