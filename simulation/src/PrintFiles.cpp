/*
 * Makes a folder of numbered files with repeatable filler bytes. MakePrintFileFolder fixes all
 * paths first, looks for files in the way, makes the folder and then writes. FileInTheWay leaves
 * it only while no file has been written.
 */
#include "Simulation/PrintFiles.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Simulation/FileWriting.h"

namespace Simulation {

std::vector<std::uint8_t> PrintFileBytes(int index, std::size_t size)
{
    char head[64];
    const int length = std::snprintf(head, sizeof head, "stand-in print file %02d\r\n", index + 1);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // A size below the header's 24 bytes cuts the header. Behind it the index shifts the
        // pattern: byte 24 is 168 >> 3 = 21 for index 0 and 181 >> 3 = 22 for index 1.
        bytes[i] =
            i < static_cast<std::size_t>(length)
                ? static_cast<std::uint8_t>(head[i])
                : static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(index) * 13) >> 3);
    }
    return bytes;
}

std::string PrintFileName(int index)
{
    char name[32];
    // Names count from 1: index 0 gives 01.prn, index 99 gives 100.prn.
    std::snprintf(name, sizeof name, "%02d.prn", index + 1);
    return name;
}

std::vector<std::string> MakePrintFileFolder(const std::string& folder, int count, std::size_t size,
                                             bool replace)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back((std::filesystem::path(folder) / PrintFileName(i)).string());
    // All or nothing: one file in the way stops the folder before any is written.
    if (!replace) {
        std::error_code ignored;
        for (const auto& path : paths) {
            // symlink_status does not follow links, so a link to nothing counts as in the way, as
            // it does for the exclusive open in WriteFileBytes.
            if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
                throw FileInTheWay(path);
            }
        }
    }
    MakeFolders(folder);
    for (int i = 0; i < count; ++i) {
        const auto bytes = PrintFileBytes(i, size);
        const std::string& path = paths[static_cast<std::size_t>(i)];
        try {
            WriteFileBytes(
                path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                replace);
        } catch (const FileInTheWay&) {
            // Made by someone else since the check: the files before it are written.
            if (i == 0) throw;
            throw std::runtime_error("can not write " + path + ": it appeared meanwhile");
        }
    }
    return paths;
}

} // namespace Simulation
