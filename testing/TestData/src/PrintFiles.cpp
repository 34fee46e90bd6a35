#include "TestData/PrintFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace TestData {

std::vector<std::uint8_t> PrintFileBytes(int index, std::size_t size)
{
    char head[64];
    const int length = std::snprintf(head, sizeof head, "stand-in print file %02d\r\n", index + 1);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] =
            i < static_cast<std::size_t>(length)
                ? static_cast<std::uint8_t>(head[i])
                : static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(index) * 13) >> 3);
    }
    return bytes;
}

std::vector<std::string> MakePrintFileFolder(const std::string& folder, int count, std::size_t size)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d.prn", i + 1);
        const std::string path = (std::filesystem::path(folder) / name).string();
        const auto bytes = PrintFileBytes(i, size);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("can not write " + path);
        paths.push_back(path);
    }
    return paths;
}

} // namespace TestData
