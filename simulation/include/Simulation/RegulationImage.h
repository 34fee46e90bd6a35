#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Simulation {

// The bytes of a regulation resource file ("CIRG"), made from chosen tables,
// for the tests and for work without the printer's own file.
//
// Tables go after the entry table in the order they were added; entries
// point at them by number, or at any offset of the file.
class RegulationImage
{
public:
    using Table = std::vector<std::uint8_t>; // 65,536 bytes, row-major
    // Key bytes 0 to 5: ink code, group, pass kind, two unused bytes, one unused byte.
    using Key = std::array<std::uint8_t, 6>;

    static constexpr std::size_t HeaderSize = 18;
    static constexpr std::size_t EntrySize = 10;
    static constexpr std::size_t TableSize = 65536;

    // A table whose byte (row, col) is value(row, col).
    static Table MakeTable(const std::function<std::uint8_t(int row, int col)>& value);
    // Byte (row, col) holds row: the computed value passes unchanged.
    static Table RowIndexTable();
    // The computed value held within [low, high].
    static Table ClampTable(int low, int high);

    static Key MakeKey(int group, int kind, int ink);
    // The 70 keys the colour-ID writing looks up, in its order: for the ink
    // codes 5, 1, 11, 9, 13, 12, 14, 15, 7, 3 the kind 7 tables of groups 0
    // to 2, the kind 9 table of group 0 and the kind 8 tables of groups 0 to 2.
    static std::vector<Key> CidKeys();
    static const std::array<int, 10>& InkCodes();

    // Adds a table after the entry table; the result is its number.
    std::size_t AddTable(Table table);
    // An entry pointing at table number `table`.
    void AddEntry(const Key& key, std::size_t table);
    // An entry pointing at a file offset of its own.
    void AddEntryAtOffset(const Key& key, std::uint32_t offset);

    // The file's bytes.
    std::vector<std::uint8_t> Bytes() const;

    // Header fields, written as they stand.
    std::array<char, 4> magic = {'C', 'I', 'R', 'G'};
    std::uint16_t version = 1;
    std::uint16_t year = 2026;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t reserved = 0;
    // The second entry count; by default the number of entries.
    int secondCount = -1;

private:
    struct Entry
    {
        Key key;
        bool atOffset;
        std::uint32_t where;
    };
    std::vector<Entry> entries_;
    std::vector<Table> tables_;
};

// Every one of the 70 tables of the colour-ID writing as the row index.
RegulationImage RowIndexRegulation();

} // namespace Simulation

namespace Simulation {

// What the regulation resource writer is asked for: a table per key, each
// given as "row" (the row index), "clamp:LOW-HIGH" (the row index held
// within LOW and HIGH) or "file:PATH" (a text file of 65,536 values 0 to
// 255, row after row, separated by commas, blanks or line ends, with ';'
// starting a comment).
struct RegulationRequest
{
    // The 70 keys of the colour-ID writing with this table, unless omitted.
    std::string all = "row";
    // Tables for chosen keys (group, kind, ink), these included or others.
    std::vector<std::pair<RegulationImage::Key, std::string>> tables;
    std::vector<RegulationImage::Key> omitted;
    std::uint16_t year = 2026;
    std::uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// One table from its text; std::invalid_argument when the text is not one.
RegulationImage::Table RegulationTable(const std::string& spec);

// The image; keys keep the order of the colour-ID writing, chosen keys
// outside it follow. Entries with the same text share one table.
RegulationImage MakeRegulationImage(const RegulationRequest& request);

} // namespace Simulation
