#include "WholeFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "Simulation/FileWriting.h"

namespace CommandLine {
namespace {

// How many names beside a file are tried before the write gives up: more
// than a few are taken only by leftovers of runs that were killed.
constexpr int BesideNames = 100;

std::runtime_error CanNotWrite(const std::filesystem::path& file, const std::string& why)
{
    return std::runtime_error("can not write " + file.string() + ": " + why);
}

// Writes all of `bytes` to `fd` and makes them durable; false with errno set
// when it can not.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0;
}

// Renames `from` onto `to` unless a file is there already (EEXIST then).
// A file system that does not know the flag takes a hard link instead.
bool RenameNotReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

WholeFiles::WholeFiles(bool replace) : replace_(replace) {}

WholeFiles::~WholeFiles()
{
    RemovePending();
}

void WholeFiles::RemovePending() noexcept
{
    for (const auto& pending : pending_) ::unlink(pending.beside.c_str());
    pending_.clear();
}

void WholeFiles::Add(const std::filesystem::path& file, std::string_view bytes)
{
    const std::string stem = file.string() + ".partial-" + std::to_string(::getpid()) + "-";
    std::filesystem::path beside;
    int fd = -1;
    for (int n = 0; fd < 0 && n < BesideNames; ++n) {
        beside = stem + std::to_string(n);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            RemovePending();
            throw CanNotWrite(file, Simulation::WriteFailureReason(file, error));
        }
    }
    if (fd < 0) {
        RemovePending();
        throw CanNotWrite(file, "every name beside it is taken, up to " + beside.string());
    }
    bool whole = WriteAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && whole) {
        whole = false;
        error = errno;
    }
    if (!whole) {
        ::unlink(beside.c_str());
        RemovePending();
        throw CanNotWrite(file, std::generic_category().message(error) + "; no file was written");
    }
    pending_.push_back({file, beside});
}

void WholeFiles::PutInPlace()
{
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& pending = pending_[i];
        const bool placed = replace_ ? ::rename(pending.beside.c_str(), pending.file.c_str()) == 0
                                     : RenameNotReplacing(pending.beside, pending.file);
        if (placed) continue;
        const int error = errno;
        const std::filesystem::path file = pending.file;
        if (!replace_) {
            // The files before it are this maker's own, made a moment ago.
            for (std::size_t j = 0; j < i; ++j) ::unlink(pending_[j].file.c_str());
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
        RemovePending();
        if (error == EEXIST && !replace_) throw Simulation::FileInTheWay(file);
        throw CanNotWrite(file, std::generic_category().message(error) +
                                    (replace_ && i > 0 ? "; the files before it were written"
                                                       : "; no file was written"));
    }
    pending_.clear();
}

} // namespace CommandLine
