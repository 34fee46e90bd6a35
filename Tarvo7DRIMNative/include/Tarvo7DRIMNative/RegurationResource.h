#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "YenoCommonNative/DateTime.h"

namespace Tarvo7DRIMNative {

// The regulation resource: 256 x 256 byte tables, each filed under a 6-byte
// key, that limit the colour ID before it goes to the printer. The whole
// file is read once and every entry gets a record of its own.
//
// Records share the bytes of their tables: a file may point many entries at
// one table, or at tables that overlap, and a small file would otherwise
// ask for 64 KiB a record, 4 GiB for the largest count. The reader keeps one
// copy of the file's tables, whichever is smaller: the stretch of the file
// from the first table to the end of the last, or each table that some
// entry starts at, copied once.
//
// A lookup matches three key fields: key3 (key byte 1, the group), key2
// (key byte 2, the pass kind) and key4 (key byte 0, the ink code); key1 and
// key0 are kept but never matched.
class RegurationResource
{
public:
    static constexpr std::size_t TableSize = 256 * 256;

    struct Info
    {
        // Every byte 255 until the reader fills the record.
        Info();

        std::uint32_t key0;
        std::uint32_t key1;
        std::uint32_t key2;
        std::uint32_t key3;
        std::uint32_t key4;
        // TableSize bytes in row-major order; the record keeps them alive,
        // other records may hold the same bytes.
        std::shared_ptr<const std::uint8_t[]> table;
    };

    // Reads the file; every failure leaves the constructor.
    explicit RegurationResource(const std::wstring& path);

    // The whole file, read through NativeFile (read and write access, no
    // sharing).
    static std::vector<std::uint8_t> ReadFile(const std::wstring& path);

    // Parses the file's bytes into the date and the records. Nothing is read
    // outside [data, data + length), and every entry is checked before any
    // record is made. Memory that cannot be had fails with code 12 and the
    // system's text for it.
    void ReadColorIdRegurationResource(const std::uint8_t* data, std::size_t length);

    // Byte row * 256 + col of the first record in file order whose key3,
    // key2 and key4 match; "can not find reguration table" (code 24) when
    // none does. col and row are bytes: anything outside 0 to 255 is refused
    // with code 3 "Internal error.".
    std::uint8_t RegurationValue(int key3, int key2, int key4, int col, int row) const;

    // The index of the first matching record, or -1.
    int FindInfo(int key3, int key2, int key4) const;

    const YenoCommonNative::DateTime& Date() const { return date_; }
    const std::vector<Info>& Infos() const { return info_; }

private:
    YenoCommonNative::DateTime date_;
    std::vector<Info> info_;
};

} // namespace Tarvo7DRIMNative
