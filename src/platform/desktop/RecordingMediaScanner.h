#pragma once
// The media scanner where there is no media index to tell (the desktop, off-screen runs): the
// announcement is only logged, as "scan URI".
#include "platform/EventLog.h"
#include "platform/MediaScanner.h"

namespace bb::platform {

class RecordingMediaScanner final : public MediaScanner {
public:
    explicit RecordingMediaScanner(EventLog& log) : m_log(log) {}
    Status scanFile(const std::string& uri) override {
        m_log.add("scan " + uri);
        return okStatus();
    }

private:
    EventLog& m_log;
};

} // namespace bb::platform
