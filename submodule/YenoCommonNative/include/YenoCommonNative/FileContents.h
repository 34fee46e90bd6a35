#pragma once

#include <cstdint>
#include <memory>

namespace YenoCommonNative {

// What a whole-file read gives: the bytes and their count.
struct FileContents
{
    std::shared_ptr<std::uint8_t[]> data;
    std::int32_t length;
};

} // namespace YenoCommonNative
