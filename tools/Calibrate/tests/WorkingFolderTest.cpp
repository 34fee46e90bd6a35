// The working folder is the user's: an offline run writes only where
// nothing of the user's stands, one run holds a folder at a time, and every
// capture of the simulated printer is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "FolderRefused.h"
#include "OfflineFolderFiles.h"
#include "RunTool.h"
#include "TestSupport/TemporaryFolder.h"
#include "WorkingFolderLock.h"

namespace {

namespace fs = std::filesystem;
using Calibrate::FolderRefused;
using Calibrate::OfflineFolderFiles;
using Calibrate::WorkingFolderLock;
using CalibrateTest::RunTool;
using TestSupport::TemporaryFolder;

// Every file under `folder` with its bytes, folders as "/".
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        tree[name] = entry.is_directory() ? "/" : TemporaryFolder::Read(entry.path().string());
    }
    return tree;
}

// Runs `call`, which must refuse with a message matching `expected`.
template <typename Call> void ExpectRefusal(Call call, const std::string& expected)
{
    try {
        call();
        ADD_FAILURE() << "not refused; expected " << expected;
    } catch (const FolderRefused& e) {
        EXPECT_TRUE(std::regex_search(e.what(), std::regex(expected))) << e.what();
    }
}

const OfflineFolderFiles FirstFiles({{"settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=0\r\n"},
                                     {"offline/lab_0.txt", "1, 2, 3\r\n"}});
const OfflineFolderFiles SecondFiles({{"settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=0\r\n; 2\r\n"},
                                      {"offline/lab_0.txt", "4, 5, 6\r\n"}});

// Folders where an offline run must not write, each with what the refusal
// names; nothing in them changes.
struct ForeignFolder
{
    const char* name;
    std::map<std::string, std::string> files; // "" for the folder itself as a file
    const char* expected;
};

void PrintTo(const ForeignFolder& folder, std::ostream* out)
{
    *out << folder.name;
}

class ForeignFolderTest : public ::testing::TestWithParam<ForeignFolder>
{
};

TEST_P(ForeignFolderTest, IsRefusedNamingTheFileAndLeftAsItIs)
{
    const ForeignFolder& c = GetParam();
    TemporaryFolder folder;
    fs::path run = folder.Path() / "run";
    for (const auto& [name, bytes] : c.files) {
        if (name.empty()) {
            folder.Write("run", bytes);
        } else {
            folder.Write("run/" + name, bytes);
        }
    }
    const auto before = Tree(folder.Path());
    ExpectRefusal([&] { FirstFiles.Write(run); },
                  std::regex_replace(c.expected, std::regex("RUN"), run.string()));
    EXPECT_EQ(Tree(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFolderTest,
    ::testing::Values(
        ForeignFolder{"ThePrintersOwnFolder",
                      {{"settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=1\r\n"},
                       {"resource/regulation.bin", "CIRG"}},
                      "^--offline RUN: RUN/settings.ini is there, and no offline run made this "
                      "folder; nothing was "
                      "written\\. Give --offline a new or empty folder\\.$"},
        ForeignFolder{"AFolderOfOtherFiles",
                      {{"photo.jpg", "jpeg"}},
                      "RUN/photo.jpg is there, and no offline run"},
        ForeignFolder{"AFile", {{"", "a file"}}, "^--offline RUN: it is a file, not a folder"},
        ForeignFolder{"ARecordNotOfTheRun",
                      {{OfflineFolderFiles::RecordName, "made by hand\n"}},
                      "RUN/made-by-yeno-calibrate.txt is not as yeno-calibrate writes it"}),
    [](const ::testing::TestParamInfo<ForeignFolder>& info) {
        return std::string(info.param.name);
    });

TEST(OfflineFolderFilesTest, ARunReplacesItsOwnFilesAndKeepsEverythingElse)
{
    TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    // A lock file and a record not yet in place are a run's, not the user's.
    folder.Write(std::string("run/") + WorkingFolderLock::FileName, "");
    folder.Write(std::string("run/") + OfflineFolderFiles::RecordName + ".new", "; cut sh");
    FirstFiles.Write(run);
    EXPECT_EQ(TemporaryFolder::Read((run / "offline/lab_0.txt").string()), "1, 2, 3\r\n");
    // What an earlier run and the user left there, and a file of the run's
    // that the user removed.
    folder.Write("run/log/20270101000000_OFFLINE_cid.txt", "the earlier run's log");
    folder.Write("run/notes.txt", "the user's");
    fs::remove(run / "offline/lab_0.txt");

    SecondFiles.Write(run);
    const auto tree = Tree(run);
    EXPECT_EQ(tree.at("settings.ini"), "[ACCESS]\r\nPRINTER_ACCESS=0\r\n; 2\r\n");
    EXPECT_EQ(tree.at("offline/lab_0.txt"), "4, 5, 6\r\n");
    EXPECT_EQ(tree.at("log/20270101000000_OFFLINE_cid.txt"), "the earlier run's log");
    EXPECT_EQ(tree.at("notes.txt"), "the user's");
    // And again: the second run's files are the run's own as well.
    FirstFiles.Write(run);
    EXPECT_EQ(TemporaryFolder::Read((run / "settings.ini").string()),
              "[ACCESS]\r\nPRINTER_ACCESS=0\r\n");
}

TEST(OfflineFolderFilesTest, AFileChangedSinceTheRunMadeItIsTheUsersAndStopsTheNextRun)
{
    struct Change
    {
        const char* name;
        std::function<void(const fs::path& run)> make;
        const char* expected;
    };
    const Change changes[] = {
        {"a line added",
         [](const fs::path& run) {
             std::ofstream(run / "settings.ini", std::ios::app) << "MINE=1\r\n";
         },
         "RUN/settings.ini was changed since an offline run made it, so it is yours now and stays "
         "as it is; "
         "nothing was written\\. Move it out of the folder to have it made again"},
        {"a folder in its place",
         [](const fs::path& run) {
             fs::remove(run / "offline/lab_0.txt");
             fs::create_directories(run / "offline/lab_0.txt");
         },
         "RUN/offline/lab_0.txt is not the file an offline run made there"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TemporaryFolder folder;
        const fs::path run = folder.Path() / "run";
        FirstFiles.Write(run);
        change.make(run);
        const auto before = Tree(run);
        ExpectRefusal([&] { SecondFiles.Write(run); },
                      std::regex_replace(change.expected, std::regex("RUN"), run.string()));
        EXPECT_EQ(Tree(run), before);
    }
}

TEST(WorkingFolderLockTest, ASecondRunIsRefusedAndToldWhichRunHoldsTheFolder)
{
    TemporaryFolder folder;
    {
        // Without a lock file, nothing is held and nothing made.
        WorkingFolderLock probe(folder.Path(), false);
        EXPECT_FALSE(probe.Holds());
        EXPECT_TRUE(fs::is_empty(folder.Path()));
    }
    WorkingFolderLock first(folder.Path(), true);
    ASSERT_TRUE(first.Holds());
    ExpectRefusal([&] { WorkingFolderLock second(folder.Path(), true); },
                  " is in use by another run \\(it has not yet said which\\)");
    first.SayWhoHolds();
    const std::string holder = TemporaryFolder::Read(folder / WorkingFolderLock::FileName);
    for (const bool create : {true, false}) {
        ExpectRefusal([&] { WorkingFolderLock second(folder.Path(), create); },
                      "^" + folder.Path().string() + " is in use by another run \\(process " +
                          std::to_string(getpid()) +
                          ", started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\); "
                          "nothing was changed");
    }
    // The refused runs left the holder's words as they were.
    EXPECT_EQ(TemporaryFolder::Read(folder / WorkingFolderLock::FileName), holder);
    WorkingFolderLock moved = std::move(first);
    EXPECT_TRUE(moved.Holds());
    EXPECT_FALSE(first.Holds());
}

TEST(WorkingFolderLockTest, TheProgramRefusesAFolderThatAnotherRunHoldsAndChangesNothing)
{
    TemporaryFolder folder;
    const fs::path held = folder.Path() / "held";
    fs::create_directories(held);
    WorkingFolderLock lock(held, true);
    lock.SayWhoHolds();
    folder.Write("held/settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=1\r\n");
    const auto before = Tree(held);
    const std::string expected = "yeno-calibrate: " + held.string() +
                                 " is in use by another run \\(process " + std::to_string(getpid());
    // Offline, and against the real printer in the current folder.
    const std::pair<fs::path, std::vector<std::string>> runs[] = {
        {folder.Path(), {"--offline", held.string()}},
        {held, {"--serial", "S"}},
    };
    for (const auto& [where, arguments] : runs) {
        const auto outcome = RunTool(where, arguments, folder.Path());
        EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
        EXPECT_TRUE(std::regex_search(outcome.err, std::regex(expected))) << outcome.err;
        EXPECT_EQ(Tree(held), before);
    }
}

TEST(CaptureFilesTest, InTheOrderTheyWereMadeWithTheNumberOnTheName)
{
    TemporaryFolder folder;
    const char* names[] = {
        "2027-01-01-10-00-01_P-10_ReceiveCommand.bin",
        "2027-01-01-10-00-01_P-2_ReceiveCommand.bin",
        "2027-01-01-10-00-02_P_ReceiveCommand.bin",
        "2027-01-01-10-00-01_P_ReceiveCommand.bin",
        // A printer's name that ends like a number, with no capture beside it.
        "2027-01-01-10-00-01_M-2_ReceiveCommand.bin",
        "P_ReceiveCommand.bin",
        // Names that do not end as every capture does.
        "2027-01-01-10-00-01_P_ReceiveCommand-3.bin",
        "2027-01-01-10-00-01_P_ReceiveCommand.txt",
    };
    for (const char* name : names)
        folder.Write(name, "");
    std::vector<std::string> ordered;
    for (const auto& path : Calibrate::CaptureFilesInOrder(folder.Path()))
        ordered.push_back(path.filename().string());
    EXPECT_EQ(ordered, (std::vector<std::string>{"2027-01-01-10-00-01_M-2_ReceiveCommand.bin",
                                                 "2027-01-01-10-00-01_P_ReceiveCommand.bin",
                                                 "2027-01-01-10-00-01_P-2_ReceiveCommand.bin",
                                                 "2027-01-01-10-00-01_P-10_ReceiveCommand.bin",
                                                 "2027-01-01-10-00-02_P_ReceiveCommand.bin"}));
}

// Each capture of a run is named by the operation that made it; a number is
// explained by the captures that took the names before it, this run's by
// their operation.
TEST(CaptureFilesTest, ARunNamesItsCapturesByOperationAndSaysWhoTookANumberedName)
{
    TemporaryFolder folder;
    const fs::path at = folder.Path();
    const std::string second = "2027-01-01-10-00-01_P";
    const std::string ending = "_ReceiveCommand.bin";
    folder.Write("2027-01-01-10-00-00_P" + ending, "an earlier run's");
    folder.Write(second + ending, "an earlier run's");
    Calibrate::RunCaptures captures;
    captures.Start(at);
    captures.Record("the nozzle check"); // nothing came
    folder.Write(second + "-2" + ending, "");
    captures.Record("the nozzle check");
    folder.Write(second + "-3" + ending, "");
    captures.Record("chart sheet 1");
    folder.Write(second + "-4" + ending, "");
    folder.Write("2027-01-01-10-00-02_P" + ending, "");
    folder.Write("2027-01-01-10-00-02_P-2" + ending, "");
    captures.Record("chart sheet 2");
    folder.Write("2027-01-01-10-00-02_P-3" + ending, "");
    captures.Record("the colour ID and head correction");

    std::vector<std::string> listed;
    for (const auto& capture : captures.Captures())
        listed.push_back(capture.path.filename().string() + " " + capture.operation + ": " +
                         captures.NumberNote(capture.path));
    EXPECT_EQ(
        listed,
        (std::vector<std::string>{
            second + "-2" + ending +
                " the nozzle check: numbered 2: the name of its second was taken by an earlier "
                "capture, which it kept",
            second + "-3" + ending +
                " chart sheet 1: numbered 3: the names of its second were taken by the nozzle "
                "check of this run and an earlier capture, which it kept",
            second + "-4" + ending +
                " chart sheet 2: numbered 4: the names of its second were taken by the nozzle "
                "check and chart sheet 1 of this run and an earlier capture, which it kept",
            "2027-01-01-10-00-02_P" + ending + " chart sheet 2: ",
            "2027-01-01-10-00-02_P-2" + ending +
                " chart sheet 2: numbered 2: the name of its second was taken by chart sheet 2 of "
                "this run",
            "2027-01-01-10-00-02_P-3" + ending +
                " the colour ID and head correction: numbered 3: the names of its second were "
                "taken by chart sheet 2 of this run",
        }));
}

// The whole program, twice in one offline folder and then in the folders of
// the issue: the user's files stay, and so does every capture of both runs.
TEST(CalibrateWorkingFolderTest, OfflineRunsKeepTheUsersFilesAndEveryCapture)
{
    TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    const auto first = RunTool(folder.Path(), {"--offline", run.string()});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    // The nozzle check, both chart sheets and the colour ID: four printer
    // operations, a few of them in one second, each its own capture.
    const auto captures = Calibrate::CaptureFilesInOrder(run);
    ASSERT_EQ(captures.size(), 4u);
    const std::string reset = TemporaryFolder::Read(captures[0].string()).substr(0, 24);
    std::map<std::string, std::string> kept;
    for (const auto& capture : captures) {
        kept[capture.filename().string()] = TemporaryFolder::Read(capture.string());
        EXPECT_EQ(kept[capture.filename().string()].substr(0, 24), reset) << capture;
    }
    // Each is named by the operation that made it; one numbered by this
    // run's own capture of the same second says so, not that an earlier
    // capture took its name.
    const std::regex listing("what the simulated printer received:\n"
                             "  [^ \n]+  \\(the nozzle check\\)\n"
                             "  [^ \n]+  \\(chart sheet 1\\)\n"
                             "(    \\(numbered [23]: .* by the nozzle check of this run\\)\n)?"
                             "  [^ \n]+  \\(chart sheet 2\\)\n"
                             "(    \\(numbered [23]: .* by (the nozzle check and )?chart sheet 1 "
                             "of this run\\)\n)?"
                             "  [^ \n]+  \\(the colour ID and head correction\\)\n"
                             "(    \\(numbered .* of this run\\)\n)?$");
    EXPECT_TRUE(std::regex_search(first.out, listing)) << first.out;
    EXPECT_EQ(first.out.find("earlier capture"), std::string::npos) << first.out;
    EXPECT_NE(
        first.out.find("  " + captures.back().string() + "  (the colour ID and head correction)\n"),
        std::string::npos)
        << first.out;

    // The user adds a file; a second run replaces what the first made.
    folder.Write("run/notes.txt", "the user's");
    const auto second =
        RunTool(folder.Path(), {"--offline", run.string(), "--head", "0=0.95", "--fid", "3,4"});
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(TemporaryFolder::Read((run / "notes.txt").string()), "the user's");
    EXPECT_NE(TemporaryFolder::Read((run / "settings.ini").string()).find("F1M=3\r\nF2M=4\r\n"),
              std::string::npos);
    EXPECT_EQ(Calibrate::CaptureFilesInOrder(run).size(), 8u);
    for (const auto& [name, bytes] : kept) {
        EXPECT_EQ(TemporaryFolder::Read((run / name).string()), bytes)
            << name << " of the first run";
    }

    // A line of the user's in settings.ini: the next run refuses and keeps it.
    const std::string edited =
        TemporaryFolder::Read((run / "settings.ini").string()) + "; mine\r\n";
    folder.Write("run/settings.ini", edited);
    const auto before = Tree(run);
    const auto third = RunTool(folder.Path(), {"--offline", run.string()});
    EXPECT_EQ(third.status, 2) << third.out << third.err;
    EXPECT_NE(third.err.find((run / "settings.ini").string() +
                             " was changed since an offline run made it"),
              std::string::npos)
        << third.err;
    EXPECT_EQ(Tree(run), before);

    // The printer's own folder: settings.ini, regulation file, print files.
    const fs::path printer = folder.Path() / "printer";
    folder.Write("printer/settings.ini",
                 "[ACCESS]\r\nPRINTER_ACCESS=1\r\n[FILES]\r\nreguration_resource=reg.bin\r\n");
    folder.Write("printer/reg.bin", "the printer's");
    folder.Write("printer/resource/prnFile/011_RNX1/01.prn", "the printer's");
    const auto printerBefore = Tree(printer);
    const auto refused = RunTool(folder.Path(), {"--offline", printer.string()});
    EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
    EXPECT_EQ(refused.err,
              "yeno-calibrate: --offline " + printer.string() + ": " +
                  (printer / "settings.ini").string() +
                  " is there, and no offline run made this folder; nothing was written. Give "
                  "--offline a new or empty folder.\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Tree(printer), printerBefore);
}

} // namespace
