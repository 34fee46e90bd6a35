/*
 * Checks how regulation files are read, looked up and refused. Lookup tests build a
 * RegulationImage in memory, have Parsed write it to a temporary file and read it back, and
 * compare the values with the Pattern that filled the table. Tests of malformed input start from
 * the reader of an empty image and hand it bytes directly, so the error comes from the parse and
 * not from the file layer. The memory tests run in a child process, because an address space limit
 * would otherwise stay on the whole test run, and the child reports its outcome as text through a
 * pipe.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Simulation/RegulationImage.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using Simulation::RegulationImage;
using Tarvo7DRIMNative::RegurationResource;
using YenoCommonNative::YenoRuntimeException;

namespace {

constexpr const char* ReadFunction =
    "Tarvo7DRIMNative::RegurationResource::ReadColorIdRegurationResource";
constexpr const char* FormatMessage = "reguration resource file format is incorrect";

// A table in which no two nearby bytes are equal, so a lookup that mixes up
// row and column, or reads the wrong table, shows.
RegulationImage::Table Pattern(int seed)
{
    // The cast keeps the sum modulo 256. With seed 0, row 1, column 2 gives 31 + 14 = 45, while
    // row 2, column 1 gives 62 + 7 = 69.
    return RegulationImage::MakeTable(
        [seed](int row, int col) { return static_cast<std::uint8_t>(row * 31 + col * 7 + seed); });
}

// A resource read from a file of these bytes.
struct Parsed
{
    explicit Parsed(const std::vector<std::uint8_t>& bytes) : folder(), resource(Write(bytes)) {}
    std::wstring Write(const std::vector<std::uint8_t>& bytes)
    {
        return TestSupport::Wide(
            folder.Write("regulation.bin", std::string(bytes.begin(), bytes.end())));
    }
    // Has to stay declared before resource, whose initialiser calls Write and needs the folder.
    // Members are built in declaration order, whatever the order of the initialiser list.
    TestSupport::TemporaryFolder folder;
    RegurationResource resource;
};

// Lets the address space of this process grow by at most `headroom` bytes.
bool LimitAddressSpace(std::size_t headroom)
{
    // The first number in statm is the total size of the process in pages.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    // The limit counts what is mapped already, so the headroom is added to the present size:
    // 10,000 pages of 4096 bytes and 16 MiB give 40,960,000 + 16,777,216 = 57,737,216 bytes. Only
    // the soft limit is lowered.
    limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The tests compare this text, or its beginning, with what the child sent, so a change of format
// has to be made in them too.
std::string Outcome(const YenoRuntimeException& e)
{
    return "code " + std::to_string(e.Code()) + " " + e.Function() + " line " +
           std::to_string(e.Line()) + ": " + e.what();
}

// Runs `read` in a child process whose memory may grow by at most `headroom`
// bytes and gives what it reported: the text `read` returned, or the
// exception it ended with.
std::string UnderMemoryLimit(std::size_t headroom, const std::function<std::string()>& read)
{
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(report[0]);
        std::string text;
        try {
            // An exception must not leave the child's branch, or the child would go on running the
            // parent's tests. Each kind is therefore turned into text here.
            text = LimitAddressSpace(headroom) ? read() : "no limit";
        } catch (const YenoRuntimeException& e) {
            text = Outcome(e);
        } catch (const std::bad_alloc&) {
            text = "std::bad_alloc";
        } catch (...) {
            text = "another exception";
        }
        (void)!write(report[1], text.data(), text.size());
        // Leaves without running destructors or exit handlers, so the child's copies of the
        // parent's objects, such as a temporary folder, do not clean up what the parent still
        // uses.
        _exit(0);
    }
    // The parent has to close its own write end, or the loop below would never see the end of the
    // pipe.
    close(report[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    int status = 0;
    // The pipe is read to its end before the wait. In the other order a child blocked on a full
    // pipe and a waiting parent would hold each other up.
    waitpid(child, &status, 0);
    // A child killed by a signal may have sent nothing, so its end is added to the text and the
    // comparison fails with a reason.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " (the child did not end normally)";
    return text;
}

// 256 MiB: ample for a 655 KB file and its records, yet far below the 4 GiB that a table copied
// for each entry would take.
constexpr std::size_t Headroom = 256u << 20;

} // namespace

TEST(RegurationResource, ReadsDateAndTablesFromTheFile)
{
    RegulationImage image;
    image.year = 2026;
    image.month = 2;
    image.day = 28;
    image.hour = 23;
    image.minute = 59;
    image.second = 58;
    image.reserved = 0xA5; // not read
    const auto first = image.AddTable(Pattern(0));
    const auto second = image.AddTable(Pattern(100));
    image.AddEntry(RegulationImage::MakeKey(0, 7, 5), first);
    image.AddEntry(RegulationImage::MakeKey(2, 8, 3), second);
    const Parsed parsed(image.Bytes());
    const RegurationResource& resource = parsed.resource;

    const auto& date = resource.Date();
    EXPECT_EQ(date.Year(), 2026);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Day(), 28);
    EXPECT_EQ(date.Hour(), 23);
    EXPECT_EQ(date.Minute(), 59);
    EXPECT_EQ(date.Second(), 58);
    EXPECT_EQ(date.Millisecond(), 0);

    ASSERT_EQ(resource.Infos().size(), 2u);
    const auto& info = resource.Infos()[1];
    // MakeKey(2, 8, 3) comes back with its first argument in key3, its second in key2 and its
    // third in key4.
    EXPECT_EQ(info.key4, 3u);
    EXPECT_EQ(info.key3, 2u);
    EXPECT_EQ(info.key2, 8u);
    // Row 1, column 2 is byte 258 of the table.
    EXPECT_EQ(resource.RegurationValue(0, 7, 5, 2, 1), Pattern(0)[258]);
    EXPECT_EQ(resource.RegurationValue(2, 8, 3, 2, 1), Pattern(100)[258]);
    // The last byte of the table: 255 * 256 + 255 = 65535. A lookup takes the column before the
    // row.
    EXPECT_EQ(resource.RegurationValue(2, 8, 3, 255, 255), Pattern(100)[65535]);
    EXPECT_EQ(resource.FindInfo(2, 8, 3), 1);
    // The same numbers in another order find nothing, so each argument is matched with its own key
    // byte.
    EXPECT_EQ(resource.FindInfo(3, 8, 2), -1);
}

TEST(RegurationResource, LookupMatchesThreeKeyBytesAndTheFirstRecordWins)
{
    RegulationImage image;
    const auto first = image.AddTable(Pattern(1));
    const auto second = image.AddTable(Pattern(2));
    auto key = RegulationImage::MakeKey(1, 9, 13);
    image.AddEntry(key, first);
    // The first three key bytes stay equal, and these are all that a lookup compares. Entries
    // count as duplicates only when all six bytes agree.
    key[3] = 7; // bytes 3 to 5 differ: both entries are accepted
    key[5] = 1;
    image.AddEntry(key, second);
    const Parsed parsed(image.Bytes());

    ASSERT_EQ(parsed.resource.Infos().size(), 2u);
    EXPECT_EQ(parsed.resource.Infos()[1].key1, 7u);
    EXPECT_EQ(parsed.resource.Infos()[1].key0, 1u);
    // Both records match 1, 9, 13 and the search gives the first. The second is still listed in
    // Infos, but this lookup does not reach it.
    EXPECT_EQ(parsed.resource.FindInfo(1, 9, 13), 0);
    EXPECT_EQ(parsed.resource.RegurationValue(1, 9, 13, 40, 30), Pattern(1)[30 * 256 + 40]);
}

TEST(RegurationResource, TablesMayLieAnywhereInsideTheFile)
{
    // One entry reads from the very start of the file (header and entry
    // table included), another shares its neighbour's table.
    RegulationImage image;
    const auto table = image.AddTable(Pattern(3));
    image.AddEntryAtOffset(RegulationImage::MakeKey(0, 7, 1), 0);
    image.AddEntry(RegulationImage::MakeKey(0, 7, 2), table);
    image.AddEntry(RegulationImage::MakeKey(0, 7, 3), table);
    const auto bytes = image.Bytes();
    const Parsed parsed(bytes);

    // A table at offset 0 begins with the file's magic, so row 0, column 0 is its first letter.
    EXPECT_EQ(parsed.resource.RegurationValue(0, 7, 1, 0, 0), 'C');
    // Header, three entries and one table make at least 18 + 30 + 65536 = 65584 bytes, so a table
    // read from offset 0 still ends inside the file.
    EXPECT_EQ(parsed.resource.RegurationValue(0, 7, 1, 255, 255), bytes[65535]);
    EXPECT_EQ(parsed.resource.RegurationValue(0, 7, 3, 9, 9), Pattern(3)[9 * 256 + 9]);
}

TEST(RegurationResource, TablesFarApartAreEachReadOnce)
{
    // Two tables with four tables' worth of other bytes between them.
    RegulationImage image;
    const auto first = image.AddTable(Pattern(7));
    // No entry refers to these four; they only fill the gap.
    for (int i = 0; i < 4; ++i) image.AddTable(Pattern(50 + i));
    const auto last = image.AddTable(Pattern(8));
    // The entries name the tables out of file order and the last table twice, so a reader that
    // assumes rising or unique offsets would give wrong values.
    image.AddEntry(RegulationImage::MakeKey(1, 7, 1), last);
    image.AddEntry(RegulationImage::MakeKey(1, 7, 2), first);
    image.AddEntry(RegulationImage::MakeKey(1, 7, 3), last);
    const Parsed parsed(image.Bytes());

    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{17, 200}, std::pair{255, 255}}) {
        // Tables are stored row by row: row 200, column 17 is byte 200 * 256 + 17 = 51217.
        const std::size_t at = static_cast<std::size_t>(row) * 256 + static_cast<std::size_t>(col);
        EXPECT_EQ(parsed.resource.RegurationValue(1, 7, 1, col, row), Pattern(8)[at]);
        EXPECT_EQ(parsed.resource.RegurationValue(1, 7, 2, col, row), Pattern(7)[at]);
        EXPECT_EQ(parsed.resource.RegurationValue(1, 7, 3, col, row), Pattern(8)[at]);
    }
}

// 65,535 entries whose tables start at bytes 0, 1, 2, ... of a 655 KB file:
// a copy of its own for each record would take 4 GiB.
TEST(RegurationResource, MemoryFollowsTheFileNotTheEntryCount)
{
    RegulationImage image;
    for (std::uint32_t i = 0; i < 65535; ++i) {
        // The low and high byte of the index form the first two key bytes, which makes all 65,535
        // keys different. A lookup therefore passes the high byte first and the low byte third.
        image.AddEntryAtOffset(
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7, 0, 0, 0}, i);
    }
    // No table is added, as the entry list itself serves as table data: the last entry starts at
    // byte 65534 and ends at 131070, well inside the 655,368 bytes.
    const auto bytes = image.Bytes();
    // A header of 18 bytes, then 10 bytes an entry: six of key and four of offset.
    ASSERT_EQ(bytes.size(), 18u + 10u * 65535u);

    const std::string read = UnderMemoryLimit(Headroom, [&] {
        // Reading an empty image is just a way to get an object on which the parse can be called
        // directly.
        RegurationResource resource = Parsed(RegulationImage().Bytes()).resource;
        resource.ReadColorIdRegurationResource(bytes.data(), bytes.size());
        // Entry 0x1234 starts at byte 0x1234; row 1, column 2 is 258 further.
        const bool right =
            resource.RegurationValue(0x12, 7, 0x34, 2, 1) == bytes[0x1234 + 258] &&
            resource.RegurationValue(0xFF, 7, 0xFE, 255, 255) == bytes[0xFFFE + 65535];
        return std::to_string(resource.Infos().size()) + (right ? " records" : " wrong records");
    });
    EXPECT_EQ(read, "65535 records");

    // The same file with a duplicate key at entry 1 is refused before any
    // record is made.
    auto duplicate = bytes;
    // The first key byte of entry 1 takes the value of entry 0. It was the only one of the six
    // that differed, so the keys are now equal.
    duplicate[18 + 10] = duplicate[18];
    const std::string refused = UnderMemoryLimit(Headroom, [&] {
        RegurationResource resource = Parsed(RegulationImage().Bytes()).resource;
        resource.ReadColorIdRegurationResource(duplicate.data(), duplicate.size());
        return std::string("accepted");
    });
    EXPECT_EQ(refused, std::string("code 24 ") + ReadFunction + " line 189: " + FormatMessage);
}

// Memory that cannot be had ends the read with the reader's own error.
TEST(RegurationResource, MemoryThatRunsOutIsTheReadersError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process instead of failing";
#endif
    // 600 tables side by side: 39 MB to copy.
    RegulationImage image;
    // The first key part takes 3 values and the last runs from 0 to 199, which gives 600 different
    // keys that each fit in a byte.
    for (int i = 0; i < 600; ++i)
        image.AddEntry(RegulationImage::MakeKey(i % 3, 7, i / 3), image.AddTable(Pattern(i)));
    const auto bytes = image.Bytes();
    // The tables need 39,321,600 bytes and the headroom is 16,777,216. The image was built before
    // the fork, so it counts as present size and uses up none of that headroom.
    const std::string tables = UnderMemoryLimit(16u << 20, [&] {
        RegurationResource resource = Parsed(RegulationImage().Bytes()).resource;
        resource.ReadColorIdRegurationResource(bytes.data(), bytes.size());
        return std::string("accepted");
    });
    // Finding the text at position 0 is a test for a prefix; where exactly the memory ran out is
    // left open.
    EXPECT_EQ(tables.rfind(std::string("code 12 ") + ReadFunction + " line ", 0), 0u) << tables;
    EXPECT_NE(tables.find(": There is not enough memory for this operation.\r\n " +
                          std::string(ReadFunction) + "("),
              std::string::npos)
        << tables;

    // A file far larger than the memory left; it holds no blocks on disk.
    TestSupport::TemporaryFolder folder;
    const std::string huge = folder.Write("huge.bin", "CIRG");
    // Extends the four bytes to 1 GiB without writing any data. That is four times the headroom,
    // so the file cannot be loaded whole.
    ASSERT_EQ(truncate(huge.c_str(), 1l << 30), 0);
    const std::string file = UnderMemoryLimit(Headroom, [&] {
        RegurationResource resource(TestSupport::Wide(huge));
        return std::string("accepted");
    });
    // The error names the file reading and not the parse, since loading the bytes is what fails.
    EXPECT_EQ(file.rfind("code 12 Tarvo7DRIMNative::RegurationResource::ReadFile line ", 0), 0u)
        << file;
}

TEST(RegurationResource, LookupRefusesColumnsAndRowsOutsideAByte)
{
    RegulationImage image;
    image.AddEntry(RegulationImage::MakeKey(0, 7, 5), image.AddTable(Pattern(9)));
    const Parsed parsed(image.Bytes());
    // Column 256 of row 0 would be byte 256, which lies inside the table as row 1, column 0. A
    // check of the offset alone would miss it, so column and row have to be checked separately.
    for (const auto& [col, row] : {std::pair{256, 0}, std::pair{-1, 0}, std::pair{0, 256},
                                   std::pair{0, -1}, std::pair{256, 255}}) {
        SCOPED_TRACE(std::to_string(col) + ", " + std::to_string(row));
        // The structured bindings are copied into captures of their own because C++17 does not let
        // a lambda capture them directly.
        TestSupport::ExpectFailure<YenoRuntimeException>(
            [&, col = col, row = row] { parsed.resource.RegurationValue(0, 7, 5, col, row); }, 3,
            "Tarvo7DRIMNative::RegurationResource::RegurationValue", 0, "Internal error.");
    }
    // The last column of the first row is still accepted.
    EXPECT_EQ(parsed.resource.RegurationValue(0, 7, 5, 255, 0), Pattern(9)[255]);
}

TEST(RegurationResource, NoEntriesGivesNoTables)
{
    // A file without entries is valid; only the lookup fails, with the code of the format errors
    // but a message of its own.
    const Parsed parsed(RegulationImage().Bytes());
    EXPECT_TRUE(parsed.resource.Infos().empty());
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { parsed.resource.RegurationValue(0, 7, 5, 0, 0); }, 24,
        "Tarvo7DRIMNative::RegurationResource::RegurationValue", 66,
        "can not find reguration table");
}

// Every malformed file is refused before anything outside its bytes is read.
TEST(RegurationResource, MalformedFilesAreRefused)
{
    using Bytes = std::vector<std::uint8_t>;
    // Two entries share one table that ends the file, so each case below spoils a single thing in
    // bytes that are otherwise accepted.
    const auto valid = [] {
        RegulationImage image;
        const auto table = image.AddTable(Pattern(4));
        image.AddEntry(RegulationImage::MakeKey(0, 7, 5), table);
        image.AddEntry(RegulationImage::MakeKey(0, 8, 5), table);
        return image.Bytes();
    };
    const auto prefix = [&](std::size_t n) {
        const auto b = valid();
        return Bytes(b.begin(), b.begin() + static_cast<long>(n));
    };
    struct Case
    {
        const char* name;
        // A function and not the bytes themselves, so each image is built only when its case runs.
        std::function<Bytes()> bytes;
        int line; // 0: any
    };
    const Case cases[] = {
        {"empty file", [] { return Bytes(); }, 0},
        {"header cut short", [&] { return prefix(17); }, 0},
        {"wrong magic",
         [&] {
             // The last of the four magic bytes, so a comparison of fewer than four would let the
             // file through.
             auto b = valid();
             b[3] = 'X';
             return b;
         },
         143},
        {"version 2",
         [&] {
             auto b = valid();
             b[4] = 2;
             return b;
         },
         151},
        {"version 0x0101",
         [&] {
             // The high byte of the version: the low byte still says 1, so a reader that looks at
             // one byte only would accept the file.
             auto b = valid();
             b[5] = 1;
             return b;
         },
         151},
        {"counts 3 and 4",
         [&] {
             RegulationImage image;
             const auto table = image.AddTable(Pattern(5));
             for (int ink = 0; ink < 4; ++ink)
                 image.AddEntry(RegulationImage::MakeKey(0, 7, ink), table);
             auto b = image.Bytes();
             // Four entries are stored but byte 14 now says 3, so the counts in the header no
             // longer agree.
             b[14] = 3;
             return b;
         },
         173},
        {"duplicate six key bytes, one table",
         [&] {
             // All six key bytes are equal here, so the second entry is refused even though it
             // names the same table.
             RegulationImage image;
             const auto table = image.AddTable(Pattern(6));
             image.AddEntry(RegulationImage::MakeKey(1, 8, 9), table);
             image.AddEntry(RegulationImage::MakeKey(1, 8, 9), table);
             return image.Bytes();
         },
         189},
        {"entry table cut", [&] { return prefix(18 + 15); }, 0},
        {"count far past the file",
         [&] {
             // Only the header is left, while its count bytes are at their highest.
             auto b = prefix(18);
             b[14] = b[15] = b[16] = b[17] = 0xFF;
             return b;
         },
         0},
        {"last table cut by one byte",
         [&] {
             // The table ends the file, so without this byte it has 65,535 of its 65,536 bytes.
             auto b = valid();
             b.pop_back();
             return b;
         },
         0},
        {"offset past the end",
         [&] {
             auto b = valid();
             // The high byte of the first entry's offset, after 18 bytes of header and six of key.
             // It moves the table to 2 GiB and beyond.
             b[18 + 6 + 3] = 0x80;
             return b;
         },
         0},
        {"offset wrapping 32 bits",
         [&] {
             auto b = valid();
             // The offset becomes 0xFFFFFFFF. Adding 65,536 in 32 bits would wrap to 65535, which
             // lies inside the file, so the end of the table has to be worked out in a wider type.
             for (int i = 0; i < 4; ++i) b[18 + 6 + i] = 0xFF;
             return b;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = c.bytes();
        // Exactly the file's bytes on the heap, so the sanitizer sees a read past them.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size() + 1]);
        // An empty vector may give a null pointer, which memcpy must not be handed even for zero
        // bytes.
        if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
        RegurationResource resource = Parsed(RegulationImage().Bytes()).resource;
        TestSupport::ExpectFailure<YenoRuntimeException>(
            [&] { resource.ReadColorIdRegurationResource(exact.get(), bytes.size()); }, 24,
            ReadFunction, c.line, FormatMessage);
    }
}

TEST(RegurationResource, ImpossibleDatesFailInTheDateType)
{
    const std::pair<const char*, std::function<void(RegulationImage&)>> cases[] = {
        {"month 13", [](RegulationImage& i) { i.month = 13; }},
        {"30 February",
         [](RegulationImage& i) {
             // 30 is in range for a day as such, so this fails only if the length of the month is
             // checked.
             i.month = 2;
             i.day = 30;
         }},
        {"day 0", [](RegulationImage& i) { i.day = 0; }},
        {"hour 24", [](RegulationImage& i) { i.hour = 24; }},
        {"second 60", [](RegulationImage& i) { i.second = 60; }},
        {"year 0", [](RegulationImage& i) { i.year = 0; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        RegulationImage image;
        // Only the date is spoiled; the empty image is otherwise one that the reader accepts.
        spoil(image);
        const auto bytes = image.Bytes();
        RegurationResource resource = Parsed(RegulationImage().Bytes()).resource;
        try {
            resource.ReadColorIdRegurationResource(bytes.data(), bytes.size());
            ADD_FAILURE() << "accepted";
        } catch (const YenoRuntimeException& e) {
            // The date type's own error passes through the reader unchanged and is not turned into
            // the format error with code 24.
            EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32);
            EXPECT_EQ(e.Function().rfind("YenoCommonNative::DateTime::", 0), 0u) << e.Function();
        }
    }
}

TEST(RegurationResource, MissingFileFailsInTheFileLayer)
{
    TestSupport::TemporaryFolder folder;
    try {
        // The constructor reads the file, so the failure comes out of it and no object is made.
        RegurationResource resource(TestSupport::Wide(folder / "missing.bin"));
        ADD_FAILURE() << "read a missing file";
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32);
        EXPECT_EQ(e.Function(), "YenoCommonNative::NativeFile::Open");
        EXPECT_EQ(e.Line(), 89);
    }
}

// The files the resource writer makes for work without the printer's own.
TEST(RegurationResource, ReadsTheWritersFiles)
{
    TestSupport::TemporaryFolder folder;
    // The file form of a table: a comment line, then 256 rows of 256 numbers. Row 100, column 200
    // holds 300 % 256 = 44, which is looked up below.
    std::string text = "; a table of the test's own\n";
    for (int row = 0; row < 256; ++row) {
        for (int col = 0; col < 256; ++col)
            text += std::to_string((row + col) % 256) + (col < 255 ? ", " : "\r\n");
    }
    Simulation::RegulationRequest request;
    request.tables = {
        {RegulationImage::MakeKey(0, 7, 5), "clamp:10-200"},
        {RegulationImage::MakeKey(2, 8, 3), "file:" + folder.Write("table.txt", text)},
        {RegulationImage::MakeKey(4, 4, 4), "row"}};
    // This key gets no entry, while 4, 4, 4 above is an added one and is found at the end, at
    // index 69 of 70.
    request.omitted = {RegulationImage::MakeKey(0, 9, 3)};
    request.year = 2031;
    request.second = 7;
    const Parsed parsed(Simulation::MakeRegulationImage(request).Bytes());
    const auto& resource = parsed.resource;

    EXPECT_EQ(resource.Infos().size(), 70u);
    EXPECT_EQ(resource.Date().Year(), 2031);
    EXPECT_EQ(resource.Date().Second(), 7);
    // The clamp works on the row number and the column plays no part: row 3 rises to 10, row 250
    // falls to 200 and row 100 stays.
    EXPECT_EQ(resource.RegurationValue(0, 7, 5, 99, 3), 10);
    EXPECT_EQ(resource.RegurationValue(0, 7, 5, 99, 250), 200);
    EXPECT_EQ(resource.RegurationValue(0, 7, 5, 99, 100), 100);
    EXPECT_EQ(resource.RegurationValue(2, 8, 3, 200, 100), 44);
    EXPECT_EQ(resource.RegurationValue(1, 8, 1, 17, 77), 77);
    EXPECT_EQ(resource.FindInfo(0, 9, 3), -1);
    EXPECT_EQ(resource.FindInfo(4, 4, 4), 69);

    // The not-a-byte text changes only the first number, in a copy, so the count is still right
    // and the value alone is at fault. The long text is the full table with one number too many.
    const std::vector<std::string> bad = {
        "rows",
        "clamp:20-10",
        "clamp:0-256",
        "file:" + folder / "missing.txt",
        "file:" + folder.Write("short.txt", "1,2,3"),
        "file:" + folder.Write("not-a-byte.txt",
                               std::string(text).replace(text.find("\n0,"), 3, "\n256,")),
        "file:" + folder.Write("long.txt", text + "0\n")};
    for (const auto& spec : bad) {
        EXPECT_THROW(Simulation::RegulationTable(spec), std::invalid_argument) << spec;
    }
}
