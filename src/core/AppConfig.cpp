/*
 * Builds one shared configuration on the first call.
 */
#include "core/AppConfig.h"

namespace bb::core {

AppConfig& appConfig() {
    static AppConfig config;
    return config;
}

} // namespace bb::core
