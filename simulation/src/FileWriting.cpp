/*
 * Makes folders and writes whole files, turning failures into exceptions whose text names the
 * cause. WriteFailureReason puts an error code into words and looks at the disk again to find a
 * parent folder that is missing. A file met without replace raises FileInTheWay, so callers can
 * tell that case from other runtime errors.
 */
#include "Simulation/FileWriting.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Simulation {

std::string WriteFailureReason(const std::filesystem::path& file, int error)
{
    if (error == EEXIST) return "it is there already";
    if (error == EISDIR) return "it is a folder";
    if (error == ENOENT || error == ENOTDIR) {
        // The parent that is missing (or is not a folder), nearest the root.
        std::filesystem::path missing;
        std::error_code ignored;
        // With only /a there, /a/b/c/f.txt checks /a/b/c, then /a/b, and keeps /a/b. The root is
        // its own parent, so without the root_path test the walk would not end.
        for (auto at = file.parent_path(); !at.empty() && at != at.root_path();
             at = at.parent_path()) {
            if (!std::filesystem::is_directory(at, ignored)) missing = at;
        }
        if (!missing.empty()) {
            return std::filesystem::exists(missing, ignored)
                       ? missing.string() + " is a file, not a folder"
                       : "the folder " + missing.string() + " does not exist";
        }
    }
    return std::generic_category().message(error);
}

FileInTheWay::FileInTheWay(const std::filesystem::path& path)
    : std::runtime_error(path.string() + " is there already"), path_(path)
{
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, bool replace)
{
    // "x": O_EXCL, the only way to create a name without replacing one that
    // another process makes at the same moment.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(file.c_str(), replace ? "wb" : "wbx"), &std::fclose);
    if (!out) {
        if (errno == EEXIST && !replace) throw FileInTheWay(file);
        throw std::runtime_error("can not write " + file.string() + ": " +
                                 WriteFailureReason(file, errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    const int writeError = errno;
    // A short write leaves the closing to the unique_ptr. Otherwise release() comes first so that
    // the file is not closed twice, and fclose is checked because buffered bytes may fail only
    // there.
    if (!written || std::fclose(out.release()) != 0) {
        throw std::runtime_error("can not write " + file.string() + ": " +
                                 std::generic_category().message(written ? errno : writeError));
    }
}

void MakeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    if (error && std::filesystem::exists(folder, ignored) &&
        !std::filesystem::is_directory(folder, ignored)) {
        throw std::runtime_error("can not make the folder " + folder.string() +
                                 ": a file of that name is there");
    }
    if (error) {
        // WriteFailureReason starts at the parent of its path, so the added name makes it check
        // the folder itself too.
        throw std::runtime_error("can not make the folder " + folder.string() + ": " +
                                 WriteFailureReason(folder / "x", error.value()));
    }
}

} // namespace Simulation
