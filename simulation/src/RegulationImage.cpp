/*
 * Builds a binary image of a header, a list of keyed entries and the 65536-byte tables they point
 * to. Tables are added before the entries that refer to them by index, and Bytes turns the indices
 * into file offsets once both counts are settled. MakeRegulationImage fills an image from a
 * request, with table specs that RegulationTable parses, while RowIndexRegulation points its
 * entries at a single table.
 */
#include "Simulation/RegulationImage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Simulation {
namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value)
{
    // Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped.
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

RegulationImage::Table
RegulationImage::MakeTable(const std::function<std::uint8_t(int row, int col)>& value)
{
    Table table(TableSize);
    for (int row = 0; row < 256; ++row) {
        // Rows lie one after another, so row 2, column 5 is byte 517.
        for (int col = 0; col < 256; ++col) table[row * 256 + col] = value(row, col);
    }
    return table;
}

RegulationImage::Table RegulationImage::RowIndexTable()
{
    return MakeTable([](int row, int) { return static_cast<std::uint8_t>(row); });
}

RegulationImage::Table RegulationImage::ClampTable(int low, int high)
{
    // The column plays no part. With 10 and 200, row 3 gives 10 and row 250 gives 200. std::clamp
    // needs low not above high, which RegulationTable checks before calling this.
    return MakeTable(
        [=](int row, int) { return static_cast<std::uint8_t>(std::clamp(row, low, high)); });
}

RegulationImage::Key RegulationImage::MakeKey(int group, int kind, int ink)
{
    return {static_cast<std::uint8_t>(ink),
            static_cast<std::uint8_t>(group),
            static_cast<std::uint8_t>(kind),
            0,
            0,
            0};
}

const std::array<int, 10>& RegulationImage::InkCodes()
{
    static const std::array<int, 10> codes = {5, 1, 11, 9, 13, 12, 14, 15, 7, 3};
    return codes;
}

std::vector<RegulationImage::Key> RegulationImage::CidKeys()
{
    // Makes 70 keys: 30 of kind 7, 10 of kind 9 for group 0 only, then 30 of kind 8.
    // MakeRegulationImage and RowIndexRegulation add their entries in this order.
    std::vector<Key> keys;
    for (int group = 0; group < 3; ++group) {
        for (int ink : InkCodes()) keys.push_back(MakeKey(group, 7, ink));
    }
    for (int ink : InkCodes()) keys.push_back(MakeKey(0, 9, ink));
    for (int group = 0; group < 3; ++group) {
        for (int ink : InkCodes()) keys.push_back(MakeKey(group, 8, ink));
    }
    return keys;
}

std::size_t RegulationImage::AddTable(Table table)
{
    if (table.size() != TableSize) throw std::invalid_argument("a table holds 65536 bytes");
    tables_.push_back(std::move(table));
    return tables_.size() - 1;
}

void RegulationImage::AddEntry(const Key& key, std::size_t table)
{
    if (table >= tables_.size()) throw std::invalid_argument("no such table");
    // Holds the index, not an offset, because each further entry moves the start of the tables.
    entries_.push_back({key, false, static_cast<std::uint32_t>(table)});
}

void RegulationImage::AddEntryAtOffset(const Key& key, std::uint32_t offset)
{
    entries_.push_back({key, true, offset});
}

std::vector<std::uint8_t> RegulationImage::Bytes() const
{
    const std::size_t tablesAt = HeaderSize + EntrySize * entries_.size();
    std::vector<std::uint8_t> bytes(tablesAt + TableSize * tables_.size());
    std::copy(magic.begin(), magic.end(), bytes.begin());
    Put16(bytes, 4, version);
    Put16(bytes, 6, year);
    bytes[8] = month;
    bytes[9] = day;
    bytes[10] = hour;
    bytes[11] = minute;
    bytes[12] = second;
    bytes[13] = reserved;
    const auto count = static_cast<unsigned>(entries_.size());
    Put16(bytes, 14, count);
    // A negative secondCount repeats the first count; any other value takes its place, so the two
    // can differ.
    Put16(bytes, 16, secondCount < 0 ? count : static_cast<unsigned>(secondCount));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const std::size_t at = HeaderSize + EntrySize * i;
        std::copy(entry.key.begin(), entry.key.end(), bytes.begin() + static_cast<long>(at));
        // where is either a finished offset or a table index. Index 1 among 70 entries becomes
        // HeaderSize + 70 * EntrySize + 65536.
        Put32(bytes, at + 6,
              entry.atOffset ? entry.where
                             : static_cast<std::uint32_t>(tablesAt + TableSize * entry.where));
    }
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        std::copy(tables_[t].begin(), tables_[t].end(),
                  bytes.begin() + static_cast<long>(tablesAt + TableSize * t));
    }
    return bytes;
}

RegulationImage RowIndexRegulation()
{
    RegulationImage image;
    const std::size_t rows = image.AddTable(RegulationImage::RowIndexTable());
    for (const auto& key : RegulationImage::CidKeys()) image.AddEntry(key, rows);
    return image;
}

} // namespace Simulation

namespace Simulation {

RegulationImage::Table RegulationTable(const std::string& spec)
{
    if (spec == "row") return RegulationImage::RowIndexTable();
    int low = 0, high = 0;
    char end = 0;
    // The extra %c catches text behind the numbers: clamp:10-200 converts two fields, but
    // clamp:10-200x converts three and ends at the last throw.
    if (std::sscanf(spec.c_str(), "clamp:%d-%d%c", &low, &high, &end) == 2) {
        if (low < 0 || high > 255 || low > high)
            throw std::invalid_argument(spec +
                                        ": LOW and HIGH must be 0 to 255, LOW not above HIGH");
        return RegulationImage::ClampTable(low, high);
    }
    if (spec.rfind("file:", 0) == 0) {
        std::ifstream in(spec.substr(5));
        if (!in) throw std::invalid_argument("can not read " + spec.substr(5));
        RegulationImage::Table table;
        std::string line;
        while (std::getline(in, line)) {
            // Drops a remark that starts with a semicolon. Without one, find gives npos and substr
            // keeps the whole line.
            line = line.substr(0, line.find(';'));
            for (auto& c : line) {
                if (c == ',' || c == '\t' || c == '\r') c = ' ';
            }
            std::istringstream words(line);
            std::string word;
            while (words >> word) {
                std::size_t used = 0;
                int value = -1;
                try {
                    value = std::stoi(word, &used);
                } catch (const std::exception&) {
                }
                // stoi stops at the first character it can not use, so 12x uses 2 of 3 and is
                // refused. After an exception value is still -1, which is refused as well.
                if (used != word.size() || value < 0 || value > 255) {
                    throw std::invalid_argument("not a byte: " + word);
                }
                table.push_back(static_cast<std::uint8_t>(value));
            }
        }
        if (table.size() != RegulationImage::TableSize) {
            throw std::invalid_argument(spec.substr(5) + " holds " + std::to_string(table.size()) +
                                        " values, not 65536");
        }
        return table;
    }
    throw std::invalid_argument(spec + ": not a table (row, clamp:LOW-HIGH or file:PATH)");
}

RegulationImage MakeRegulationImage(const RegulationRequest& request)
{
    RegulationImage image;
    image.year = request.year;
    image.month = request.month;
    image.day = request.day;
    image.hour = request.hour;
    image.minute = request.minute;
    image.second = request.second;

    std::vector<std::pair<RegulationImage::Key, std::string>> entries;
    for (const auto& key : RegulationImage::CidKeys()) entries.emplace_back(key, request.all);
    for (const auto& chosen : request.tables) {
        // Replacing in place keeps the key's position, and a new key goes to the end. If the
        // request names a key twice, the later choice wins.
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.first == chosen.first; });
        if (same == entries.end()) {
            entries.push_back(chosen);
        } else {
            same->second = chosen.second;
        }
    }
    std::map<std::string, std::size_t> made;
    for (const auto& [key, spec] : entries) {
        // Omission is tested last, so it beats a table chosen for the same key, and an omitted key
        // does not cause its spec to be parsed.
        if (std::find(request.omitted.begin(), request.omitted.end(), key) !=
            request.omitted.end()) {
            continue;
        }
        // Keys with the same spec text share one table, so a file is read once. Only the text is
        // compared: row and clamp:0-255 hold equal bytes but make two tables.
        auto table = made.find(spec);
        if (table == made.end())
            table = made.emplace(spec, image.AddTable(RegulationTable(spec))).first;
        image.AddEntry(key, table->second);
    }
    return image;
}

} // namespace Simulation
