// Writes a regulation resource file ("CIRG") for work without the one that
// comes with the printer. By default it holds the 70 tables the colour-ID
// writing looks up, each the row index, so the computed CID goes to the
// printer unchanged.
//
//   yeno-regulation-resource OUTPUT [--date YYYYMMDDhhmmss] [--all TABLE]
//                            [--table GROUP,KIND,INK=TABLE]... [--omit GROUP,KIND,INK]...
//
// TABLE is "row", "clamp:LOW-HIGH" (the computed value held within LOW and
// HIGH) or "file:PATH" (65,536 values 0 to 255, row after row, separated by
// commas, blanks or line ends; ';' starts a comment).

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "TestData/RegulationImage.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: yeno-regulation-resource OUTPUT [--date YYYYMMDDhhmmss] [--all TABLE]\n"
                 "       [--table GROUP,KIND,INK=TABLE]... [--omit GROUP,KIND,INK]...\n"
                 "TABLE: row | clamp:LOW-HIGH | file:PATH\n");
    return 2;
}

bool ParseKey(const std::string& text, TestData::RegulationImage::Key& key, std::string* rest)
{
    int group = 0, kind = 0, ink = 0, used = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d%n", &group, &kind, &ink, &used) != 3)
        return false;
    for (int value : {group, kind, ink}) {
        if (value < 0 || value > 255)
            return false;
    }
    const std::string after = text.substr(static_cast<std::size_t>(used));
    if (rest == nullptr) {
        if (!after.empty())
            return false;
    } else {
        if (after.size() < 2 || after[0] != '=')
            return false;
        *rest = after.substr(1);
    }
    key = TestData::RegulationImage::MakeKey(group, kind, ink);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string output = argv[1];
    TestData::RegulationRequest request;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        TestData::RegulationImage::Key key{};
        if (option == "--date") {
            unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            if (value.size() != 14 ||
                std::sscanf(value.c_str(), "%4u%2u%2u%2u%2u%2u", &year, &month, &day, &hour,
                            &minute, &second) != 6 ||
                year > 0xFFFF || month > 255 || day > 255 || hour > 255 || minute > 255 ||
                second > 255) {
                return Usage();
            }
            request.year = static_cast<std::uint16_t>(year);
            request.month = static_cast<std::uint8_t>(month);
            request.day = static_cast<std::uint8_t>(day);
            request.hour = static_cast<std::uint8_t>(hour);
            request.minute = static_cast<std::uint8_t>(minute);
            request.second = static_cast<std::uint8_t>(second);
        } else if (option == "--all") {
            request.all = value;
        } else if (option == "--table") {
            std::string table;
            if (!ParseKey(value, key, &table))
                return Usage();
            request.tables.emplace_back(key, table);
        } else if (option == "--omit") {
            if (!ParseKey(value, key, nullptr))
                return Usage();
            request.omitted.push_back(key);
        } else {
            return Usage();
        }
    }

    try {
        const auto bytes = TestData::MakeRegulationImage(request).Bytes();
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "can not write %s\n", output.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", output.c_str(), bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "yeno-regulation-resource: %s\n", e.what());
        return 1;
    }
    return 0;
}
