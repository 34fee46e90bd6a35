/*
 * Loads a regulation file into memory and answers lookups in its tables. The constructor reads the
 * whole file, checks the header and then every entry, and only then copies tables, so the file's
 * bytes can be dropped afterwards. RegurationValue finds a record by three of its keys and reads
 * one byte of its table. Records share one block of table memory, which lives as long as any of
 * them does.
 */
#include "Tarvo7DRIMNative/RegurationResource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <unordered_set>

#include "YenoCommonNative/NativeFile.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"
#include "win32/File.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* Source = "Tarvo7DRIMNative/src/RegurationResource";
constexpr const char* ReadFunction =
    "Tarvo7DRIMNative::RegurationResource::ReadColorIdRegurationResource";
constexpr std::size_t HeaderSize = 18;
constexpr std::size_t EntrySize = 10;

constexpr const char* BadFormat = "reguration resource file format is incorrect";

using YenoCommonNative::ThrowWin32Error;
using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_RESOURCE;

// Low byte first, whatever the host's own order: bytes 0x34 0x12 give 0x1234.
std::uint16_t Read16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t Read32(const std::uint8_t* at)
{
    // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// What a record shows before the reader fills it.
const std::uint8_t* UnfilledTable()
{
    static const std::array<std::uint8_t, RegurationResource::TableSize> table = [] {
        std::array<std::uint8_t, RegurationResource::TableSize> bytes;
        bytes.fill(255);
        return bytes;
    }();
    return table.data();
}

using Records = std::vector<RegurationResource::Info>;

// The records of `count` entries, all of them checked first: a file that is
// refused costs no table memory. The tables are copied once, either as the
// one stretch of the file that holds them all or, where that stretch would be
// larger, table by table; each record points into that copy.
Records ReadRecords(const std::uint8_t* data, std::size_t length, std::size_t count)
{
    constexpr std::size_t TableSize = RegurationResource::TableSize;
    std::vector<std::uint32_t> offsets(count);
    {
        std::unordered_set<std::uint64_t> keys;
        keys.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = data + HeaderSize + EntrySize * i;
            std::uint64_t key = 0;
            // Packs the entry's first six bytes, which hold all five keys, into one number with
            // byte 0 lowest. Only entries equal in all six bytes count as duplicates.
            for (int b = 5; b >= 0; --b) key = (key << 8) | entry[b];
            if (!keys.insert(key).second)
                ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, 189);
            offsets[i] = Read32(entry + 6);
            // The sum is made in 64 bits, because an offset near the 32-bit limit could wrap where
            // size_t is 32 bits wide and pass the check.
            if (std::uint64_t{offsets[i]} + TableSize > length)
                ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, __LINE__);
        }
    }
    // Needed before front() and back() below, which are undefined on an empty vector.
    if (count == 0) return {};

    // Sorted and without repeats, so entries that name the same offset share one copied table. The
    // file's entry order stays in offsets.
    std::vector<std::uint32_t> starts(offsets);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const std::size_t stretch = starts.back() - starts.front() + TableSize;
    // Tables that touch or overlap go as one stretch. With T for TableSize, starts 100 and 100 + T
    // span 2T and are copied whole; one byte of gap makes 2T + 1, more than two tables, so they
    // are copied singly.
    const bool asStretch = stretch <= starts.size() * TableSize;
    const std::size_t size = asStretch ? stretch : starts.size() * TableSize;
    const std::shared_ptr<std::uint8_t[]> tables(new std::uint8_t[size]);
    if (asStretch) {
        std::memcpy(tables.get(), data + starts.front(), size);
    } else {
        for (std::size_t k = 0; k < starts.size(); ++k)
            std::memcpy(tables.get() + k * TableSize, data + starts[k], TableSize);
    }

    Records records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + HeaderSize + EntrySize * i;
        // Position of this entry's table in the copy: its distance from the lowest start, or its
        // rank among the sorted starts times TableSize. The search always finds an exact match,
        // since starts holds every offset.
        const std::size_t at =
            asStretch
                ? offsets[i] - starts.front()
                : static_cast<std::size_t>(
                      std::lower_bound(starts.begin(), starts.end(), offsets[i]) - starts.begin()) *
                      TableSize;
        RegurationResource::Info& info = records.emplace_back();
        info.key4 = entry[0];
        info.key3 = entry[1];
        info.key2 = entry[2];
        info.key1 = Read16(entry + 3);
        info.key0 = entry[5];
        // Shares ownership of the whole block while pointing at one table inside it, so the block
        // is freed with its last record.
        info.table = std::shared_ptr<const std::uint8_t[]>(tables, tables.get() + at);
    }
    return records;
}

} // namespace

// The pointer has no owner because the placeholder table is static and must never be deleted.
// Until table is replaced, every lookup in it gives 255.
RegurationResource::Info::Info()
    : key0(0), key1(0), key2(0), key3(0), key4(0),
      table(std::shared_ptr<const std::uint8_t[]>(), UnfilledTable())
{
}

RegurationResource::RegurationResource(const std::wstring& path)
    : date_(YenoCommonNative::DateTime::DateTimeKind::Local)
{
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    ReadColorIdRegurationResource(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> RegurationResource::ReadFile(const std::wstring& path)
{
    // A missing file fails in the open itself, with the file layer's error.
    YenoCommonNative::NativeFile file(FILE_ATTRIBUTE_NORMAL);
    file.Open(path);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(file.Size());
    } catch (const std::bad_alloc&) {
        // Memory for the file or its tables could not be had: the caller
        // learns it from the system's own text, not from an exception it does
        // not know.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        ThrowWin32Error("", Source, "Tarvo7DRIMNative::RegurationResource::ReadFile", __LINE__);
    }
    const std::uint32_t read = file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // A file that shrank since its size was taken yields only what is there.
    bytes.resize(read);
    return bytes;
}

void RegurationResource::ReadColorIdRegurationResource(const std::uint8_t* data, std::size_t length)
{
    // Also turns away an empty file, before any byte of data is touched.
    if (length < HeaderSize)
        ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, __LINE__);
    if (std::memcmp(data, "CIRG", 4) != 0)
        ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, 143);
    if (Read16(data + 4) != 1)
        ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, 151);

    YenoCommonNative::DateTime date(Read16(data + 6), data[8], data[9], data[10], data[11],
                                    data[12]);
    date_ = date;

    const std::size_t count = Read16(data + 14);
    if (count != Read16(data + 16))
        ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, 173);
    // The entry table must lie wholly inside the file before ReadRecords walks it: two entries
    // need 18 + 20 = 38 bytes. With a 16-bit count the sum cannot overflow.
    if (HeaderSize + EntrySize * count > length)
        ThrowYenoError(BadFormat, YENO_ERROR_RESOURCE, Source, ReadFunction, __LINE__);

    try {
        // Assigned only once ReadRecords has returned, so a refused file never leaves a partly
        // filled list.
        info_ = ReadRecords(data, length, count);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        ThrowWin32Error("", Source, ReadFunction, __LINE__);
    }
}

// ApplyRegulation passes the group as key3, the kind as key2 and the ink code as key4, with the
// printer's own value as col and the computed one as row. Rows are 256 bytes apart: row 2, col 10
// reads byte 522. A missing table is an error, not a value passed through unchanged.
std::uint8_t RegurationResource::RegurationValue(int key3, int key2, int key4, int col,
                                                 int row) const
{
    if (col < 0 || col > 255 || row < 0 || row > 255) {
        ThrowYenoError("Internal error.", YenoCommonNative::YENO_ERROR_DEVICE, Source,
                       "Tarvo7DRIMNative::RegurationResource::RegurationValue", __LINE__);
    }
    const int index = FindInfo(key3, key2, key4);
    if (index < 0) {
        ThrowYenoError("can not find reguration table", YENO_ERROR_RESOURCE, Source,
                       "Tarvo7DRIMNative::RegurationResource::RegurationValue", 66);
    }
    return info_[static_cast<std::size_t>(index)]
        .table[static_cast<std::size_t>(row) * 256 + static_cast<std::size_t>(col)];
}

// Linear search in file order that ignores key0 and key1; where entries differ only in those, the
// first one wins. Returns -1 when nothing matches.
int RegurationResource::FindInfo(int key3, int key2, int key4) const
{
    for (std::size_t i = 0; i < info_.size(); ++i) {
        const Info& info = info_[i];
        if (static_cast<int>(info.key3) == key3 && static_cast<int>(info.key2) == key2 &&
            static_cast<int>(info.key4) == key4) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Tarvo7DRIMNative
