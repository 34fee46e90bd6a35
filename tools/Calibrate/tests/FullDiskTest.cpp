// yeno-calibrate on a full disk: small tmpfs mounts in a mount namespace of
// the test's own, so that nothing of this machine's mounts changes. The runs
// go in one shell script there; what a run left is copied out before the
// namespace goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "RunTool.h"
#include "Simulation/TextLines.h"
#include "TestSupport/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using CalibrateTest::MountTmpfs;
using CalibrateTest::RunInMountNamespace;
using Simulation::TextLines;
using TestSupport::TemporaryFolder;

std::string Read(const fs::path& file)
{
    return TemporaryFolder::Read(file.string());
}

int Status(const fs::path& file)
{
    return std::stoi(Read(file));
}

// The shell lines that run the program offline in DISK/run, with its output
// and exit status in files NAME.out, NAME.err and NAME.status of `records`,
// then copy what the run left to `records`/NAME.
std::string RunLine(const fs::path& disk, const fs::path& records, const std::string& name,
                    const std::string& out = {})
{
    const std::string outFile = out.empty() ? (records / (name + ".out")).string() : out;
    return "(cd '" + disk.string() + "' && " +
           CalibrateTest::ProgramCommand({"--offline", (disk / "run").string()}, records) + " > '" +
           outFile + "' 2> '" + (records / (name + ".err")).string() + "'); echo $? > '" +
           (records / (name + ".status")).string() + "'\ncp -a '" + (disk / "run").string() +
           "' '" + (records / name).string() + "'\n";
}

std::vector<fs::path> MeasurementFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    const std::regex measurement(".*_OFFLINE_(Lab|Spectrum)[0-3]\\.txt");
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), measurement))
            files.push_back(entry.path());
    }
    return files;
}

// The log files that the run's records name as not whole, by file name,
// with the size they give for each.
std::map<std::string, std::uintmax_t> NamedAsNotWhole(const std::string& err)
{
    std::map<std::string, std::uintmax_t> named;
    const std::regex line("\n  /[^\n]*/log/([^/\n]+\\.txt): (empty|cut short: ([0-9]+))");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator();
         ++it) {
        named[(*it)[1]] = (*it)[3].matched ? std::stoull((*it)[3]) : 0;
    }
    return named;
}

// A disk too small for the measurements stops the run before the colour
// ID's writing and leaves no cut file of them. Then, with the working folder
// on a larger disk and log/ on a small one, the colour ID is written but
// the logs that log/ did not take are named, each with its size and the
// system's reason, and the exit status says the records are incomplete:
// for a log/ that takes some of the logs, and for one that takes only the
// first, where the colour ID's own log is empty.
TEST(CalibrateFullDiskTest, WhatADiskDidNotTakeIsNamedAndNeverReportedWritten)
{
    TemporaryFolder folder;
    const fs::path records = folder.Path();
    const fs::path disk = records / "disk";
    fs::create_directories(disk);
    const fs::path run = disk / "run";
    const auto shell = RunInMountNamespace(
        MountTmpfs(disk, "950k") + RunLine(disk, records, "small") +
            "mount -t tmpfs -o remount,size=8m tmpfs '" + disk.string() + "' || exit 91\n" +
            MountTmpfs(run / "log", "100k") + RunLine(disk, records, "log100k") + "umount '" +
            (run / "log").string() + "' || exit 93\n" + MountTmpfs(run / "log", "4k") +
            RunLine(disk, records, "log4k"),
        records);
    ASSERT_EQ(shell.status, 0) << shell.out << shell.err;

    // The measurements did not fit: nothing reached the printer's flash, and
    // no file of them is left.
    const std::string smallErr = Read(records / "small.err");
    EXPECT_EQ(Status(records / "small.status"), 1) << smallErr;
    EXPECT_TRUE(std::regex_search(
        smallErr,
        std::regex(
            "^yeno-calibrate: keeping the measurements failed: can not write "
            "[^\n]+_OFFLINE_(Lab|Spectrum)[0-3]\\.txt: The disk is full\n"
            "  the run stops before the colour ID's writing: nothing was written to the "
            "printer's flash;\n  printed: the nozzle check, chart sheet 1, chart sheet 2\\.\n"
            "  No file of the measurements is left")))
        << smallErr;
    const std::string smallOut = Read(records / "small.out");
    EXPECT_EQ(smallOut.find("computing and writing"), std::string::npos) << smallOut;
    EXPECT_TRUE(MeasurementFiles(records / "small").empty());
    EXPECT_TRUE(fs::is_empty(records / "small" / "log"));

    // log/ took a part of the logs.
    const std::string err = Read(records / "log100k.err");
    const std::string out = Read(records / "log100k.out");
    EXPECT_EQ(Status(records / "log100k.status"), 3) << out << err;
    EXPECT_NE(out.find("written and verified\n"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\n +written: +[0-9]+ ")))
        << "the colour ID's table\n"
        << out;
    EXPECT_TRUE(std::regex_search(
        err, std::regex("^yeno-calibrate: the colour ID and the head correction were written to "
                        "the printer and verified,\n  but the run's records are incomplete:\n")))
        << err;
    const auto named = NamedAsNotWhole(err);
    EXPECT_FALSE(named.empty()) << err;
    const fs::path logs = records / "log100k" / "log";
    std::size_t measuredLogs = 0;
    for (const auto& kept : MeasurementFiles(records / "log100k")) {
        // The kept measurements are whole and not named; each log of them
        // is either whole or named with the size it has.
        const std::string name = kept.filename().string();
        const std::string kind = name.substr(name.find("_OFFLINE_"));
        EXPECT_EQ(err.find(name), std::string::npos) << name;
        for (const auto& entry : fs::directory_iterator(logs)) {
            const std::string log = entry.path().filename().string();
            if (!log.ends_with(kind)) continue;
            ++measuredLogs;
            const auto found = named.find(log);
            if (found == named.end()) {
                EXPECT_EQ(Read(entry.path()), Read(kept)) << log << " is not named, so whole";
                continue;
            }
            EXPECT_EQ(fs::file_size(entry.path()), found->second) << log;
            EXPECT_LT(found->second, fs::file_size(kept)) << log;
            EXPECT_TRUE(std::regex_search(
                err, std::regex(log + ": (empty: 0|cut short: [0-9]+) of " +
                                std::to_string(fs::file_size(kept)) +
                                " bytes \\(log/ takes no more now: The disk is full\\)\n")))
                << err;
            EXPECT_NE(out.find(log + "  "), std::string::npos) << "marked in the report: " << log;
        }
    }
    EXPECT_EQ(measuredLogs, 8u);
    EXPECT_EQ(MeasurementFiles(records / "log100k").size(), 8u);

    // log/ took the first log only: the colour ID's log is empty, so its
    // values are not shown, and it is named.
    const std::string err4k = Read(records / "log4k.err");
    const std::string out4k = Read(records / "log4k.out");
    EXPECT_EQ(Status(records / "log4k.status"), 3) << out4k << err4k;
    EXPECT_NE(out4k.find("colour ID: written to the printer and verified; its values can not be "
                         "shown"),
              std::string::npos)
        << out4k;
    EXPECT_TRUE(std::regex_search(
        err4k, std::regex("\n  /[^\n]+_OFFLINE_cid\\.txt: empty \\(log/ takes no more now: The "
                          "disk is full\\)\n")))
        << err4k;
    EXPECT_TRUE(std::regex_search(err4k, std::regex("_OFFLINE_HeadCorrection\\.txt: empty")))
        << err4k;
}

// A report that standard output does not take, here a file on a full disk,
// fails the run's report: a line on standard error and the status of
// incomplete records, although the printer was calibrated.
TEST(CalibrateFullDiskTest, AReportThatStandardOutputDidNotTakeIsNotASuccess)
{
    TemporaryFolder folder;
    const fs::path records = folder.Path();
    const fs::path report = records / "report";
    const fs::path work = records / "work";
    fs::create_directories(report);
    fs::create_directories(work);
    const auto shell = RunInMountNamespace(
        MountTmpfs(report, "4k") + RunLine(work, records, "run", (report / "out.txt").string()),
        records);
    ASSERT_EQ(shell.status, 0) << shell.out << shell.err;
    const std::string err = Read(records / "run.err");
    EXPECT_EQ(Status(records / "run.status"), 3) << err;
    EXPECT_TRUE(std::regex_match(
        err, std::regex("yeno-calibrate: standard output did not take the run's report \\(No space "
                        "left on device\\); the run calibrated the printer: the colour ID and the "
                        "head correction were written and verified\n")))
        << err;
    EXPECT_FALSE(MeasurementFiles(records / "run").empty());
}

} // namespace
