#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "PrinterTestSupport.h"
#include "YenoCommunication/Printer.h"

namespace {

using namespace PrinterTests;
using TestSupport::ExpectFailure;
using YenoCommonNative::YenoRuntimeException;
using YenoCommunication::Printer;
using YenoCommunication::SelectedPrinter;

using SimulatedPrinterTest = OfflinePrinterTest;

const std::string TimeStamp = "2025-07-03-14-05-09_";

// Both forms of Open are the printer's public interface.
template <typename P>
concept OpensByName = requires(P& printer, const wchar_t* name)
{
    printer.Open(name);
};
template <typename P>
concept OpensSelected = requires(P& printer, const SelectedPrinter& selected)
{
    printer.Open(selected);
};
static_assert(OpensByName<Printer> && OpensSelected<Printer>);

// An open printer that is opened again refuses, by either form: it makes no
// second capture file, and what is sent goes on into its own.
TEST_F(SimulatedPrinterTest, ASecondOpenRefusesAndKeepsThePrinterAsItWas)
{
    {
        Printer printer(false, L"N");
        const std::string refused = "Printer was opened already";
        ExpectFailure<YenoRuntimeException>([&] { printer.Open(L"M"); }, 3,
                                            "YenoCommunication::Printer::Open", 0, refused);
        const SelectedPrinter other{L"M", L""};
        ExpectFailure<YenoRuntimeException>([&] { printer.Open(other); }, 3,
                                            "YenoCommunication::Printer::Open", 0, refused);
        printer.SendData(Bytes{0xAA});
    }
    EXPECT_EQ(Capture("N_ReceiveCommand.bin"), ResetAndInitialize() + "\xAA");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SimulatedPrinterTest, CaptureFileHoldsEveryByteSentAndNothingElse)
{
    {
        Printer printer(false, L"N");
        EXPECT_FALSE(printer.IsOnline());
        printer.SendCommand(L"20250703");
        printer.SendVoranPackingCommand();
        printer.SendData(nullptr, 0);
        const Bytes tail = {0x00, 0xFF, 0x3B, 0x0C};
        printer.SendData(tail.data(), -1);
        printer.SendData(tail);
    }
    const std::string packing("\0\0\0\x1B\x01@KZB 1284.4\n@KZB\n@KZB\n", 27);
    EXPECT_EQ(Capture("N_ReceiveCommand.bin"),
              ResetAndInitialize() + "\x1B@20250703\r\n" + packing + std::string("\0\xFF;\f", 4));
}

TEST_F(SimulatedPrinterTest, WrapModeSendsOnlyTheFramedInitialiseAndFramesTextLines)
{
    {
        Printer printer(true, L"W");
        printer.SendCommand(L"x");
        printer.SendStrongCancelCommand();
    }
    const std::string prefix = "\x10J(FEP";
    const std::string trailer("\x1B(R\x09\0\0TRUVELKA", 14);
    const std::string frames = prefix + "\x1B@\x1B@" + trailer + prefix + "\x1B@x\r\n" + trailer;
    EXPECT_EQ(frames.size(), 24u + 25u);
    // The strong cancel asked for later goes out unwrapped.
    EXPECT_EQ(Capture("W_ReceiveCommand.bin"), frames + std::string(16 * 1024, '\x11'));
}

TEST_F(SimulatedPrinterTest, SelectedPrinterWithoutPathIsOfflineWithTimedCaptureFile)
{
    {
        Printer printer(false, SelectedPrinter{L"Model-X", L""});
        EXPECT_FALSE(printer.IsOnline());
        Printer unnamed(false, SelectedPrinter{});
    }
    EXPECT_EQ(Capture(TimeStamp + "Model-X_ReceiveCommand.bin"), ResetAndInitialize());
    EXPECT_EQ(Capture(TimeStamp + "_ReceiveCommand.bin"), ResetAndInitialize());
}

// Every capture of one second is kept: a printer whose name is taken, by an
// open printer, a closed one or any other file, numbers its own.
TEST_F(SimulatedPrinterTest, APrinterOfTheSameSecondNumbersItsCaptureAndTruncatesNone)
{
    // The number goes after the name, so that each still ends in the
    // ending by which captures are found.
    const std::string base = TimeStamp + "N";
    const std::string ending = "_ReceiveCommand.bin";
    folder_.Write(base + "-3" + ending, "not the printer's");
    auto first = std::make_unique<Printer>(false, SelectedPrinter{L"N", L""});
    auto second = std::make_unique<Printer>(false, SelectedPrinter{L"N", L""});
    first->SendData(Bytes{0xAA});
    second->SendData(Bytes{0xBB});
    first.reset();
    second.reset();
    {
        Printer third(false, SelectedPrinter{L"N", L""});
    }
    EXPECT_EQ(Capture(base + ending), ResetAndInitialize() + "\xAA");
    EXPECT_EQ(Capture(base + "-2" + ending), ResetAndInitialize() + "\xBB");
    EXPECT_EQ(Capture(base + "-3" + ending), "not the printer's");
    EXPECT_EQ(Capture(base + "-4" + ending), ResetAndInitialize());
    // The next second starts again without a number.
    time_.Advance(1000);
    {
        Printer later(false, SelectedPrinter{L"N", L""});
    }
    EXPECT_EQ(Capture("2025-07-03-14-05-10_N_ReceiveCommand.bin"), ResetAndInitialize());

    // A name that fits only without its number (here the file system's 255
    // bytes of a name come before the 260 characters of a path).
    const std::wstring longest(255 - 20 - 19, L'n');
    {
        Printer fits(false, SelectedPrinter{longest, L""});
    }
    ExpectFailure<YenoRuntimeException>(
        [&] {
            Printer numbered(false, SelectedPrinter{longest, L""});
        },
        12, "YenoCommunication::Printer::Open", 267,
        "The file name or path is too long.\r\n YenoCommunication::Printer::Open(267)");
}

// Many printers opened at once in one second each get a name of their own:
// the names are taken exclusively, not checked first and created after.
TEST_F(SimulatedPrinterTest, PrintersOpenedAtOnceInOneSecondShareNoCaptureFile)
{
    constexpr int Threads = 8;
    constexpr int PrintersEach = 12;
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t, &failed] {
            for (int p = 0; p < PrintersEach; ++p) {
                try {
                    Printer printer(false, SelectedPrinter{L"N", L""});
                    printer.SendData(
                        Bytes{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(p)});
                } catch (const YenoRuntimeException&) {
                    ++failed;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    std::set<std::string> sent;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        const std::string capture = Capture(entry.path().filename().string());
        ASSERT_EQ(capture.size(), ResetAndInitialize().size() + 2) << entry.path();
        sent.insert(capture.substr(capture.size() - 2));
    }
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(Threads * PrintersEach));
}

TEST_F(SimulatedPrinterTest, CaptureFileStaysInTheCurrentFolderWhateverTheName)
{
    struct Case
    {
        std::wstring name;
        std::string file;
    };
    const Case cases[] = {
        {L"../escape", ".._escape_ReceiveCommand.bin"},
        {L"..", "___ReceiveCommand.bin"},
        {L".", "__ReceiveCommand.bin"},
        {L"a\\b/c", "a_b_c_ReceiveCommand.bin"},
        {L"tab\tline\n\x7F", "tab_line___ReceiveCommand.bin"},
        {L"..model", "..model_ReceiveCommand.bin"},
    };
    for (const Case& c : cases) {
        {
            Printer printer(true, c.name.c_str());
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path() / c.file)) << c.file;
    }
    {
        Printer timed(true, SelectedPrinter{L"../up", L""});
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path() /
                                                 (TimeStamp + ".._up_ReceiveCommand.bin")));
    // Nothing but the files above was made, here or in the folder above.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, std::size(cases) + 1);
    EXPECT_FALSE(
        std::filesystem::exists(folder_.Path().parent_path() / "escape_ReceiveCommand.bin"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path().parent_path() / "up_ReceiveCommand.bin"));
}

TEST_F(SimulatedPrinterTest, CaptureFileNameOfMaxPathCharactersIsRefused)
{
    // The name, its NUL included, must fit in 260 wide characters.
    const std::wstring longest(200, L'n');
    {
        Printer fits(true, longest.c_str());
    }
    EXPECT_TRUE(
        std::filesystem::exists(folder_.Path() / (std::string(200, 'n') + "_ReceiveCommand.bin")));

    const std::wstring tooLong(260 - 19, L'n');
    ExpectFailure<YenoRuntimeException>(
        [&] { Printer printer(true, tooLong.c_str()); }, 12, "YenoCommunication::Printer::Open",
        190,
        "Can not Open Receive Command File.The file name or path is too long.\r\n "
        "YenoCommunication::Printer::Open(190)");
    const std::wstring tooLongTimed(260 - 20 - 19, L'n');
    ExpectFailure<YenoRuntimeException>(
        [&] {
            Printer printer(true, SelectedPrinter{tooLongTimed, L""});
        },
        12, "YenoCommunication::Printer::Open", 267,
        "The file name or path is too long.\r\n YenoCommunication::Printer::Open(267)");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SimulatedPrinterTest, EveryReadIsTheNextPreparedReplyOrTheReadyDefault)
{
    Printer printer(false, L"N");
    const Bytes ready = {0x03, 0x00, 0x01, 0x01, 0x04};
    EXPECT_EQ(printer.ReceiveData(), ready);
    const std::uint8_t header[] = {'@', 'B', 'D', 'C', ' ', 'P', 'S', '\r', '\n', 'E', 'E', ':'};
    EXPECT_EQ(printer.ReceiveData(header, 12), ready);

    const std::uint8_t first[] = {'1'};
    const Bytes second = BytesOf("@BDC PS\r\nEE:22;\f");
    printer.SetDummyReplyData(second);
    printer.SetDummyReplyData2(first, 1);
    const std::uint8_t third[] = {'3', '3'};
    printer.SetDummyReplyData(third, 2);
    EXPECT_EQ(printer.ReceiveData(header, 12), Bytes{'1'});
    // No header check and nothing removed from a prepared reply.
    EXPECT_EQ(printer.ReceiveData(header, 12), second);
    EXPECT_EQ(printer.PopDummyReply(), (Bytes{'3', '3'}));
    EXPECT_EQ(printer.ReceiveData(), ready);
}

TEST_F(SimulatedPrinterTest, EmptyPreparedReplyIsAnInternalError)
{
    Printer printer(false, L"N");
    const std::uint8_t byte[] = {1};
    const auto append = "YenoCommunication::Printer::SetDummyReplyData";
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyReplyData(Bytes{}); }, 3, append, 537,
                                        "Internal error.");
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyReplyData(byte, 0); }, 3, append, 537,
                                        "Internal error.");
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyReplyData(nullptr, 1); }, 3, append,
                                        537, "Internal error.");
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyReplyData2(byte, -1); }, 3,
                                        "YenoCommunication::Printer::SetDummyReplyData2", 559,
                                        "Internal error.");
    // The flash-read replies refuse bytes that are not there alike; with
    // nothing to read there is nothing to refuse.
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyMemoryReply32(nullptr, 1, 0x10); }, 3,
                                        "YenoCommunication::Printer::SetDummyMemoryReply32", 0,
                                        "Internal error.");
    ExpectFailure<YenoRuntimeException>([&] { printer.SetDummyMemoryReply(nullptr, 2, 0x10); }, 3,
                                        "YenoCommunication::Printer::SetDummyMemoryReply", 0,
                                        "Internal error.");
    printer.SetDummyMemoryReply32(nullptr, 0, 0x10);
    printer.SetDummyMemoryReply(nullptr, -1, 0x10);
    EXPECT_EQ(printer.PopDummyReply(), (Bytes{0x03, 0x00, 0x01, 0x01, 0x04}));
}

TEST_F(SimulatedPrinterTest, MemoryRepliesAreAddressAndBytesInHexPerSixtyFourBytes)
{
    Printer printer(false, L"N");
    Bytes flash(130);
    for (std::size_t i = 0; i < flash.size(); ++i) flash[i] = static_cast<std::uint8_t>(0xA0 + i);
    printer.SetDummyMemoryReply32(flash, 0x1400);
    const std::uint8_t ab[] = {0xAB};
    printer.SetDummyMemoryReply(ab, 1, 0x19C5);
    printer.SetDummyMemoryReply32(ab, 0, 0x10);
    printer.SetDummyMemoryReply(Bytes{0x0F, 0x10}, 0xFFFF);

    auto hexOf = [&](std::size_t from, std::size_t count) {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        for (std::size_t i = from; i < from + count; ++i) {
            text += digits[flash[i] >> 4];
            text += digits[flash[i] & 0xF];
        }
        return text;
    };
    EXPECT_EQ(TextOf(printer.PopDummyReply()), "00001400" + hexOf(0, 64));
    EXPECT_EQ(TextOf(printer.PopDummyReply()), "00001440" + hexOf(64, 64));
    EXPECT_EQ(TextOf(printer.PopDummyReply()), "00001480" + hexOf(128, 2));
    EXPECT_EQ(TextOf(printer.PopDummyReply()), "19C5AB");
    EXPECT_EQ(TextOf(printer.PopDummyReply()), "FFFF0F10");
    EXPECT_EQ(printer.PopDummyReply().size(), 5u);
}

TEST_F(SimulatedPrinterTest, CidFileGivesTheLowEightBitsOfEachNumber)
{
    struct Case
    {
        const char* contents; // nullptr: no file
        int count;
        Bytes bytes; // expected, when `failure` is 0
        int failureLine;
    };
    const Case cases[] = {
        {"300 -1", 2, {0x2C, 0xFF}, 0},
        {"  7\n\t+8\r\n9 10 11", 3, {7, 8, 9}, 0},
        {"", 0, {}, 0},
        {"1,2", 2, {}, 701},
        {"1 2", 3, {}, 701},
        {"1 99999999999", 2, {}, 701},
        {nullptr, 1, {}, 694},
        {nullptr, 0, {}, 694},
    };
    Printer printer(false, L"N");
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder_.Path() / "offline");
        if (c.contents != nullptr) folder_.Write("offline/cid_from_hid.txt", c.contents);
        Bytes out(std::max(c.count, 1), 0x5A);
        if (c.failureLine == 0) {
            printer.CreateDummyCidFromHID(out.data(), c.count);
            out.resize(c.count);
            EXPECT_EQ(out, c.bytes) << c.contents;
            continue;
        }
        ExpectFailure<YenoRuntimeException>(
            [&] { printer.CreateDummyCidFromHID(out.data(), c.count); }, 3,
            "YenoCommunication::Printer::CreateDummyCidFromHID", c.failureLine,
            c.failureLine == 694 ? "Can not Read cid_from_hid.txt"
                                 : "Can not Read cid_from_hid.txt. Too short.");
    }
}

} // namespace
