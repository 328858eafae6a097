#pragma once
#include <string>

namespace lk {

// Values shared across scenes that are not worth a service of their own.
struct Constants {
    static inline int levelID = 1;  // the running level scene's id, published by Defaults
    static inline std::string targetPlatform = "android";
    static inline const std::string AdRequestConfigurationIsNullErrorMessage =
        "AdRequestConfigurationIsNullErrorMessage";
    static inline const std::string AdRequestIsNullErrorMessage = "AdRequestIsNullErrorMessage";
};

struct Const {
    // Desktop runs (authoring, testing) as opposed to the phone build's input path. Read from
    // the engine at each call: the run's mode is fixed at boot, and tests switch it.
    static bool isDesktop();
};

}  // namespace lk
