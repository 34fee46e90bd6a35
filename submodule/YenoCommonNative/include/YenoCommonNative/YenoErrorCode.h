#pragma once

#include <cstdint>

namespace YenoCommonNative {

// The numeric codes carried by YenoRuntimeException. No other value is raised.
enum YENO_ERROR_CODE : std::int32_t {
    YENO_ERROR_FORMAT = 1,
    YENO_ERROR_DEVICE = 3,
    YENO_ERROR_FILE = 4,
    YENO_ERROR_WIN32 = 12,
    YENO_ERROR_COM = 13,
    YENO_ERROR_OPERATION = 18,
    YENO_ERROR_DATA = 20,
    YENO_ERROR_ARRANGE_TABLE = 22,
    YENO_ERROR_DUTY_TABLE = 23,
    YENO_ERROR_RESOURCE = 24,
};

} // namespace YenoCommonNative
