#pragma once
// Tells the device's media index about a file written straight into shared storage, so that the
// gallery shows it (older Android versions only; elsewhere it does nothing).
#include "base/Result.h"

#include <string>

namespace bb::platform {

class MediaScanner {
public:
    virtual ~MediaScanner() = default;
    /// Announces the file at `uri` ("file://…"). A failure may be ignored by the caller.
    virtual Status scanFile(const std::string& uri) = 0;
};

} // namespace bb::platform
