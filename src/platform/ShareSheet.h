#pragma once
// The system's share sheet: hands a screenshot and a text to whatever app the user picks.
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bb::platform {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    /// Shares a screenshot (PNG bytes, to be stored as `name` + ".png") with `text`. Fails when
    /// the screenshot cannot be stored for the sheet.
    virtual Status share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) = 0;
};

} // namespace bb::platform
