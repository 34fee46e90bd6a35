#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/TableFileReader.h"

using YenoCommonNative::TableFileReader;

namespace {

TEST(TableFileReader, CleanAppliesTheLineRules)
{
    using Line = TableFileReader::Line;
    struct Case
    {
        std::string line;
        Line kind;
        std::string cleaned; // for data lines
    };
    const Case cases[] = {
        {"1,2", Line::Data, "1,2"},
        {" \t1, 2 ,\t", Line::Data, "1, 2"},
        {",,1,2,,", Line::Data, "1,2"},
        {"1,2 ; comment; more", Line::Data, "1,2"},
        // The Shift-JIS ideographic space is a blank wherever the two bytes stand.
        {"\x81\x40"
         "1\x81\x40,2",
         Line::Data, "1 ,2"},
        {"\x81\x81\x40"
         "1",
         Line::Data, "\x81 1"},
        {"", Line::Skip, ""},
        {" \t ", Line::Skip, ""},
        {"; only a comment", Line::Skip, ""},
        {"\x81\x40\x81\x40", Line::Skip, ""},
        {",", Line::SeparatorsOnly, ""},
        {" , \t,", Line::SeparatorsOnly, ""},
        {"\x81\x40,; x", Line::SeparatorsOnly, ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(TableFileReader::Clean(line), c.kind) << '"' << c.line << '"';
        if (c.kind == Line::Data) {
            EXPECT_EQ(line, c.cleaned) << '"' << c.line << '"';
        }
    }
}

class TableFileReaderFiles : public ::testing::Test
{
protected:
    // The data lines of a file as the reader hands them out, and its result.
    TableFileReader::Result ReadAll(const std::wstring& path, std::vector<std::string>& lines,
                                    std::size_t stopAfter = 0)
    {
        return TableFileReader::Read(path, [&](const std::string& line) {
            lines.push_back(line);
            return stopAfter == 0 || lines.size() < stopAfter;
        });
    }
    std::wstring Write(const std::string& bytes)
    {
        return TestSupport::Wide(folder_.Write("table.txt", bytes));
    }

    TestSupport::TemporaryFolder folder_;
};

TEST_F(TableFileReaderFiles, DataLinesInFileOrder)
{
    std::vector<std::string> lines;
    EXPECT_EQ(ReadAll(Write("1,2\r\n\r\n; note\n3\r4\n5"), lines), TableFileReader::Result::Read);
    // CR LF ends a line; a CR elsewhere stays; the last line needs no break.
    EXPECT_EQ(lines, (std::vector<std::string>{"1,2", "3\r4", "5"}));

    lines.clear();
    EXPECT_EQ(ReadAll(Write("1\n2\n3\n"), lines, 2), TableFileReader::Result::Read);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2"}));

    // Reading stops at a line of separators alone; what came before stays handed out.
    lines.clear();
    EXPECT_EQ(ReadAll(Write("1\n , \n2\n"), lines), TableFileReader::Result::SeparatorsOnly);
    EXPECT_EQ(lines, std::vector<std::string>{"1"});
}

TEST_F(TableFileReaderFiles, MissingFilesAndFoldersCannotBeRead)
{
    mkdir((folder_ / "folder").c_str(), 0700);
    for (const std::string name : {"missing.txt", "folder"}) {
        std::vector<std::string> lines;
        EXPECT_EQ(ReadAll(TestSupport::Wide(folder_ / name), lines),
                  TableFileReader::Result::CannotRead)
            << name;
        EXPECT_TRUE(lines.empty());
    }
}

} // namespace
