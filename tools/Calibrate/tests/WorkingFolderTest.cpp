// The working folder is the user's: an offline run writes only where
// nothing of the user's stands, one run holds a folder at a time, and every
// capture of the simulated printer is kept.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "FolderRefused.h"
#include "NewestLog.h"
#include "OfflineFolderFiles.h"
#include "RunLogs.h"
#include "RunTool.h"
#include "RunningTool.h"
#include "Simulation/RegulationImage.h"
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
    if (!fs::exists(folder)) return tree;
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

// A file changed since a run made it, or put where the run would make one,
// is the user's: the next run leaves it as it is, names it and makes the
// rest. Only what it cannot read as a file stops it.
TEST(OfflineFolderFilesTest, AFileChangedSinceTheRunMadeItIsTheUsersAndStaysAsItIs)
{
    TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    FirstFiles.Write(run);
    std::ofstream(run / "settings.ini", std::ios::app) << "MINE=1\r\n";
    const std::string mine = TemporaryFolder::Read(run / "settings.ini");
    EXPECT_EQ(SecondFiles.Write(run), std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(TemporaryFolder::Read(run / "settings.ini"), mine);
    EXPECT_EQ(TemporaryFolder::Read(run / "offline/lab_0.txt"), "4, 5, 6\r\n");
    // Still the user's in the next run, and so is a file put in place of
    // one that the user removed.
    fs::remove(run / "offline/lab_0.txt");
    folder.Write("run/offline/lab_0.txt", "7, 8, 9\r\n");
    EXPECT_EQ(FirstFiles.Check(run),
              (std::vector<std::string>{"settings.ini", "offline/lab_0.txt"}));
    EXPECT_EQ(FirstFiles.Write(run),
              (std::vector<std::string>{"settings.ini", "offline/lab_0.txt"}));
    EXPECT_EQ(TemporaryFolder::Read(run / "settings.ini"), mine);
    EXPECT_EQ(TemporaryFolder::Read(run / "offline/lab_0.txt"), "7, 8, 9\r\n");

    // A folder where the run reads a file.
    fs::remove(run / "offline/lab_0.txt");
    fs::create_directories(run / "offline/lab_0.txt");
    const auto before = Tree(run);
    ExpectRefusal([&] { SecondFiles.Write(run); },
                  run.string() + "/offline/lab_0.txt is not the file an offline run made there");
    EXPECT_EQ(Tree(run), before);
}

// A run stopped at any point of its writing leaves its files whole or not
// there, and a folder that the next run knows as its own: what stands
// beside a file while it is written, and the new record while the old one
// is already gone.
TEST(OfflineFolderFilesTest, AFolderThatARunStoppedWritingIsTheRunsToMakeAgain)
{
    TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    FirstFiles.Write(run);
    EXPECT_FALSE(fs::exists(run / "settings.ini.new"));
    // Stopped while settings.ini was written beside its place, and while
    // the new record was moved into place.
    const std::string record = TemporaryFolder::Read(run / OfflineFolderFiles::RecordName);
    folder.Write("run/made-by-yeno-calibrate.txt",
                 record + "0000000000000000 99 settings.ini.new\n");
    folder.Write("run/settings.ini.new", "[ACC");
    fs::rename(run / OfflineFolderFiles::RecordName,
               run / (std::string(OfflineFolderFiles::RecordName) + ".new"));

    EXPECT_EQ(SecondFiles.Write(run), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFolder::Read(run / "settings.ini"),
              "[ACCESS]\r\nPRINTER_ACCESS=0\r\n; 2\r\n");
    EXPECT_FALSE(fs::exists(run / "settings.ini.new"));
    EXPECT_FALSE(fs::exists(run / (std::string(OfflineFolderFiles::RecordName) + ".new")));
    EXPECT_EQ(FirstFiles.Check(run), std::vector<std::string>{});

    // What stands there under that name and is not in the record is not
    // the run's.
    folder.Write("run/offline/lab_0.txt.new", "the user's");
    ExpectRefusal([&] { FirstFiles.Write(run); },
                  run.string() + "/offline/lab_0.txt.new is there, and no offline run made it");
    EXPECT_EQ(TemporaryFolder::Read(run / "offline/lab_0.txt.new"), "the user's");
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
    {
        WorkingFolderLock moved = std::move(first);
        EXPECT_TRUE(moved.Holds());
        EXPECT_FALSE(first.Holds());
    }
    // The holder removes its lock file when it lets go.
    EXPECT_FALSE(fs::exists(folder / WorkingFolderLock::FileName));
}

// The name of a lock file can go while a run takes it: the run that held
// it removed it as it ended. What the taker holds is then no lock: it takes
// the name again. And a holder whose name stands for another file now
// leaves that file alone.
TEST(WorkingFolderLockTest, AHolderWhoseLockFileLostItsNameTakesTheNameAgain)
{
    TemporaryFolder folder;
    const std::string lockFile = folder / WorkingFolderLock::FileName;
    {
        WorkingFolderLock lock(folder.Path(), true);
        fs::remove(lockFile);
        lock.SayWhoHolds();
        ASSERT_TRUE(fs::exists(lockFile));
        EXPECT_NE(TemporaryFolder::Read(lockFile).find("process " + std::to_string(getpid())),
                  std::string::npos);
        ExpectRefusal([&] { WorkingFolderLock second(folder.Path(), true); },
                      " is in use by another run \\(process ");
    }
    EXPECT_FALSE(fs::exists(lockFile));

    {
        WorkingFolderLock lock(folder.Path(), true);
        lock.SayWhoHolds();
        fs::remove(lockFile);
        folder.Write(WorkingFolderLock::FileName, "process 1, started 2027-01-01 10:16:09\n");
    }
    EXPECT_EQ(TemporaryFolder::Read(lockFile), "process 1, started 2027-01-01 10:16:09\n");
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
    for (const char* name : names) folder.Write(name, "");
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

    // Every run removed its lock file as it ended.
    EXPECT_FALSE(fs::exists(run / WorkingFolderLock::FileName));

    // A line of the user's in settings.ini and a regulation file of the
    // user's that passes every computed value: the next run keeps both,
    // names them and writes what they give.
    const std::string edited =
        TemporaryFolder::Read((run / "settings.ini").string()) + "; mine\r\n";
    folder.Write("run/settings.ini", edited);
    Simulation::RegulationImage passing;
    const std::size_t table = passing.AddTable(Simulation::RegulationImage::RowIndexTable());
    for (const auto& key : Simulation::RegulationImage::CidKeys()) passing.AddEntry(key, table);
    const auto bytes = passing.Bytes();
    const std::string regulation(bytes.begin(), bytes.end());
    folder.Write("run/resource/regulation.bin", regulation);
    const auto third = RunTool(folder.Path(), {"--offline", run.string(), "--serial", "T3"});
    ASSERT_EQ(third.status, 0) << third.out << third.err;
    EXPECT_NE(third.out.find("files of yours, which the run leaves as they are and reads in place "
                             "of its own:\n  " +
                             (run / "settings.ini").string() + "\n  " +
                             (run / "resource/regulation.bin").string() + "\n"),
              std::string::npos)
        << third.out;
    EXPECT_EQ(TemporaryFolder::Read((run / "settings.ini").string()), edited);
    EXPECT_EQ(TemporaryFolder::Read((run / "resource/regulation.bin").string()), regulation);
    const fs::path cidLog = CalibrateTest::NewestFileEndingIn(run / "log", "_T3_cid.txt");
    ASSERT_FALSE(cidLog.empty());
    std::ifstream cid(cidLog);
    std::string line;
    std::getline(cid, line);
    int rows = 0;
    for (; std::getline(cid, line); ++rows) {
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, comma), line.substr(comma + 1, line.find('\r') - comma - 1))
            << "row " << rows << " is written as the user's regulation file gives it";
    }
    EXPECT_EQ(rows, 216);

    // A settings.ini of the user's that the run can not use is refused as
    // the check before printing refuses it, and stays as it is.
    const std::string real =
        "[ACCESS]\r\nPRINTER_ACCESS=1\r\n" + edited.substr(edited.find("[FID]"));
    folder.Write("run/settings.ini", real);
    const auto before = Tree(run);
    const auto fourth = RunTool(folder.Path(), {"--offline", run.string()});
    EXPECT_EQ(fourth.status, 1) << fourth.out << fourth.err;
    EXPECT_NE(fourth.err.find("the run can not start; nothing was printed:\n  settings.ini: "
                              "[ACCESS] PRINTER_ACCESS is 1: an offline run needs 0"),
              std::string::npos)
        << fourth.err;
    EXPECT_EQ(fourth.out.find("printing"), std::string::npos) << fourth.out;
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

// The words of a record: per file name, the sizes a run made it with.
std::map<std::string, std::set<std::string>> RecordedSizes(const std::string& record)
{
    std::map<std::string, std::set<std::string>> sizes;
    std::istringstream lines(record);
    for (std::string hash, size, name; lines >> hash;) {
        if (hash[0] == ';') {
            std::getline(lines, name);
            continue;
        }
        lines >> size >> name;
        sizes[name].insert(size);
    }
    return sizes;
}

// A disk that fills while the offline folder is made: the run fails and
// says why, no file is left cut, and once the disk has room the next run
// makes the folder (its own, not the user's) and calibrates. The disk is a
// small tmpfs in a mount namespace of the test's own: as root directly, as
// anyone else as root of a user namespace of its own.
TEST(CalibrateWorkingFolderTest, AFullDiskLeavesAFolderThatTheNextRunMakesWhole)
{
    TemporaryFolder folder;
    const fs::path disk = folder.Path() / "disk";
    const fs::path run = disk / "run";
    fs::create_directories(disk);
    const auto tool = [&](const char* name) {
        return CalibrateTest::ProgramCommand({"--offline", run.string()}, folder.Path()) + " > " +
               name + ".out 2> " + name + ".err; echo $? > " + name + ".status; (cd '" +
               run.string() + "' && find . -type f -printf '%P %s\\n') > " + name + ".files; cp '" +
               (run / OfflineFolderFiles::RecordName).string() + "' " + name + ".record; cd '" +
               folder.Path().string() + "'; ";
    };
    // 4 MiB, all but 396 KiB of it taken: the lock, the record and some
    // of the folder's files fit, and the run's logs and captures would not.
    const std::string script = CalibrateTest::MountTmpfs(disk, "4096k") +
                               "set -e; dd if=/dev/zero of='" + (disk / "filler").string() +
                               "' bs=1k count=3700 2> /dev/null; cd '" + folder.Path().string() +
                               "'; set +e; " + tool("first") + "rm '" + (disk / "filler").string() +
                               "'; " + tool("second");
    const auto shell = CalibrateTest::RunInMountNamespace(script, folder.Path());
    ASSERT_EQ(shell.status, 0) << shell.out << shell.err << script;
    const auto read = [&](const std::string& name) { return TemporaryFolder::Read(folder / name); };

    EXPECT_EQ(read("first.status"), "1\n") << read("first.out") << read("first.err");
    EXPECT_TRUE(std::regex_search(read("first.err"),
                                  std::regex("^yeno-calibrate: can not make the offline folder " +
                                             run.string() + ": can not write " + run.string() +
                                             "/[^ ]+: The disk is full\n$")))
        << read("first.err");
    // Each file there is whole, as the record has it, and nothing stands
    // beside a file that was being written.
    const auto sizes = RecordedSizes(read("first.record"));
    std::istringstream files(read("first.files"));
    int made = 0;
    for (std::string name, size; files >> name >> size;) {
        EXPECT_FALSE(name.ends_with(".new") && name != "made-by-yeno-calibrate.txt.new") << name;
        if (name == OfflineFolderFiles::RecordName || name == "made-by-yeno-calibrate.txt.new")
            continue;
        ++made;
        ASSERT_TRUE(sizes.count(name)) << name << " is not in the record";
        EXPECT_TRUE(sizes.at(name).count(size)) << name << " is " << size << " bytes, cut short";
    }
    EXPECT_GT(made, 0) << "the disk took none of the files: the test shows nothing";

    EXPECT_EQ(read("second.status"), "0\n") << read("second.out") << read("second.err");
    EXPECT_EQ(read("second.out").find("files of yours"), std::string::npos) << read("second.out");
    EXPECT_NE(read("second.out").find("written and verified"), std::string::npos)
        << read("second.out");
}

// A folder that the user may not write to is not to be used: exit status
// 2, nothing written, and the system's reason in the words that the run's
// other messages use for it.
TEST(CalibrateWorkingFolderTest, AFolderWithoutWriteAccessIsRefusedAndNothingIsWritten)
{
    TemporaryFolder folder;
    // The ordinary user reaches the folders of the test.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const fs::path closed = folder.Path() / "closed";
    folder.Write("closed/settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=1\r\n");
    fs::create_directories(folder.Path() / "closed/empty");
    fs::create_directories(folder.Path() / "records");
    fs::permissions(folder.Path() / "records", fs::perms::all);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(closed / "empty", readOnly);
    fs::permissions(closed, readOnly);
    const auto before = Tree(closed);
    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"--offline", (closed / "empty").string()},
         "can not make the lock file " + (closed / "empty").string() +
             "/yeno-calibrate.lock: Access was refused; nothing was written\\. The run needs a "
             "folder that it can write to\\.\n$"},
        {{"--offline", (closed / "new").string()},
         "--offline " + (closed / "new").string() + ": can not make the folder " +
             (closed / "new").string() +
             ": Access was refused; nothing was written\\. Give --offline a folder that you can "
             "write to\\.\n$"},
        {{"--serial", "S"},
         "can not make the lock file " + closed.string() +
             "/yeno-calibrate.lock: Access was refused; nothing was written\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        const auto outcome =
            CalibrateTest::RunToolUnprivileged(closed, c.arguments, folder.Path() / "records");
        EXPECT_EQ(outcome.status, 2) << outcome.out << outcome.err;
        EXPECT_TRUE(std::regex_search(outcome.err, std::regex("^yeno-calibrate: " + c.expected)))
            << outcome.err;
        EXPECT_EQ(Tree(closed), before);
    }
    fs::permissions(closed, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(closed / "empty", fs::perms::owner_all, fs::perm_options::add);
}

// However a run ends, its lock file goes; one that a killed run left
// behind blocks nothing, and the next run removes it too.
TEST(CalibrateWorkingFolderTest, TheLockFileGoesWhenTheRunEndsBySignal)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        const fs::path run = folder.Path() / "run";
        const fs::path lockFile = run / WorkingFolderLock::FileName;
        {
            CalibrateTest::RunningTool started(folder.Path(), {"--offline", run.string()});
            ASSERT_TRUE(started.ReadUntil("page 0 (sheet 1"));
            ASSERT_NE(TemporaryFolder::Read(lockFile).find("process "), std::string::npos);
            started.Interrupt(signal);
            const int raw = started.Wait();
            EXPECT_TRUE(WIFSIGNALED(raw) || WIFEXITED(raw)) << raw;
        }
        if (signal != SIGKILL) {
            EXPECT_FALSE(fs::exists(lockFile));
            continue;
        }
        // Left by a run killed at once: a refused run and a whole run in
        // the folder each go on and remove it as they end.
        ASSERT_TRUE(fs::exists(lockFile));
        fs::remove(run / "offline/lab_0.txt");
        fs::create_directories(run / "offline/lab_0.txt");
        const auto refused = RunTool(folder.Path(), {"--offline", run.string()});
        EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
        EXPECT_FALSE(fs::exists(lockFile));
        folder.Write("run/yeno-calibrate.lock", "process 1, started 2027-01-01 10:16:09\n");
        fs::remove(run / "offline/lab_0.txt");
        const auto whole = RunTool(folder.Path(), {"--offline", run.string()});
        EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
        EXPECT_FALSE(fs::exists(lockFile));
    }
}

} // namespace
