// Makes a print-file folder for work without the printer's own print files:
// 14 files "01.prn" to "14.prn" (or as many as asked), which the chart
// printing sends in name order. The files are not printable pages; they
// only have the count, names and sizes that the chart printing works with.
//
//   yeno-print-files FOLDER [--count N] [--size BYTES]
//
// The chart printing reads "./resource/prnFile/011_RNX1" (chart 0) and
// "./resource/prnFile/012_RNX5" (any other chart).

#include <cstdio>
#include <exception>
#include <string>

#include "TestData/PrintFiles.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: yeno-print-files FOLDER [--count N] [--size BYTES]\n");
    return 2;
}

bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    std::size_t used = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && text[0] != '-' && value <= limit;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    unsigned long long count = 14, size = 4096;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--count") {
            if (!ParseNumber(value, 99, count))
                return Usage();
        } else if (option == "--size") {
            if (!ParseNumber(value, 1ull << 32, size))
                return Usage();
        } else {
            return Usage();
        }
    }
    try {
        const auto paths = TestData::MakePrintFileFolder(argv[1], static_cast<int>(count),
                                                         static_cast<std::size_t>(size));
        std::printf("%s: %zu print files of %llu bytes\n", argv[1], paths.size(), size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "yeno-print-files: %s\n", e.what());
        return 1;
    }
    return 0;
}
