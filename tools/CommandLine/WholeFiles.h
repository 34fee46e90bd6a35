// The files of a stand-in maker, written whole or not at all. Each is
// written beside its place under a name of its own ("NAME.partial-PID-N")
// and renamed onto its name only once every file of the set is whole, so a
// full disk or a failed write leaves neither a cut file nor a file of the
// user's cut short under any of the names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

class WholeFiles
{
public:
    // `replace`: whether a file that is there under a name may be replaced.
    explicit WholeFiles(bool replace);
    // Removes what was written and not put in place.
    ~WholeFiles();
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;

    // Writes `bytes` beside `file`. std::runtime_error names `file` and says
    // why it can not be written; what was written before is removed then.
    void Add(const std::filesystem::path& file, std::string_view bytes);

    // Renames every file written onto its name, in the order they were
    // added. Without `replace`, a file that appeared under one of the names
    // since the maker looked throws Simulation::FileInTheWay; the files put in
    // place before it are taken away again, so nothing was written.
    void PutInPlace();

private:
    struct Pending
    {
        std::filesystem::path file;
        std::filesystem::path beside;
    };

    void RemovePending() noexcept;

    bool replace_;
    std::vector<Pending> pending_;
};

} // namespace CommandLine
