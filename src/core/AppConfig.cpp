/*
 * Holds one AppConfig, built on first call and shared by reference.
 */
#include "core/AppConfig.h"

namespace bb {

AppConfig& appConfig() {
    static AppConfig config;
    return config;
}

} // namespace bb
