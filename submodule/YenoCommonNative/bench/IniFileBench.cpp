// Reading every key of a settings file of 20 sections, as the readers of
// settings.ini do one key at a time, beside Python's configparser reading
// the same keys of the same file. The Python figure is measured by Python
// itself (python3 on the PATH) and reported as the manual time of its row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/IniFile.h"

namespace {

constexpr int SectionCount = 20;

struct SettingsFile
{
    std::string path;
    std::vector<std::pair<std::wstring, std::wstring>> keys; // section, key
    std::size_t bytes = 0;
};

std::string Name(const char* prefix, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, number);
    return text;
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// 20 sections of `keysPerSection` keys, lines like "key_07 = value 03-07
// abcdef": 28 KB at 50 keys a section, 115 KB at 200.
SettingsFile MakeSettings(const TestSupport::TemporaryFolder& folder, int keysPerSection)
{
    SettingsFile file;
    std::string text;
    for (int s = 0; s < SectionCount; ++s) {
        const std::string section = Name("Section", s);
        text += "[" + section + "]\r\n";
        for (int k = 0; k < keysPerSection; ++k) {
            const std::string key = Name("key_", k);
            text += key + " = value " + Name("", s) + "-" + Name("", k) + " abcdef\r\n";
            file.keys.emplace_back(Wide(section), Wide(key));
        }
    }
    file.path = folder.Write("settings-" + std::to_string(keysPerSection) + ".ini", text);
    file.bytes = text.size();
    return file;
}

const TestSupport::TemporaryFolder& Folder()
{
    static const TestSupport::TemporaryFolder folder;
    return folder;
}

// The files of 50 and 200 keys a section, made together. A settings file is
// written long before it is read, while a file changed within the last
// seconds is compared byte by byte at every read; so they are left to
// settle once before the first timing.
const SettingsFile& Settings(int keysPerSection)
{
    static const std::vector<SettingsFile> files = [] {
        std::vector<SettingsFile> made = {MakeSettings(Folder(), 50), MakeSettings(Folder(), 200)};
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        return made;
    }();
    return keysPerSection == 50 ? files[0] : files[1];
}

void ReadEveryKey(const SettingsFile& file)
{
    const YenoCommonNative::IniFile ini(Wide(file.path));
    for (const auto& [section, key] : file.keys) {
        auto value = ini.Read<std::wstring>(section, key);
        benchmark::DoNotOptimize(value.data());
    }
}

void IniFileReadEveryKey(benchmark::State& state)
{
    const auto& file = Settings(static_cast<int>(state.range(0)));
    for (auto _ : state) ReadEveryKey(file);
    state.counters["keys"] = static_cast<double>(file.keys.size());
    state.counters["bytes"] = static_cast<double>(file.bytes);
}
BENCHMARK(IniFileReadEveryKey)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The same right after the file was written: every read compares the file's
// bytes with the parsed form's, and the first one parses.
void IniFileReadEveryKeyJustWritten(benchmark::State& state)
{
    const TestSupport::TemporaryFolder folder;
    const auto file = MakeSettings(folder, static_cast<int>(state.range(0)));
    const std::string text = TestSupport::TemporaryFolder::Read(file.path);
    for (auto _ : state) {
        folder.Write(file.path.substr(folder.Path().string().size() + 1), text);
        ReadEveryKey(file);
    }
}
BENCHMARK(IniFileReadEveryKeyJustWritten)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Python's configparser: parse the file and get every key, timed by Python
// over repeated rounds; the mean of a round is this row's time.
constexpr const char* ConfigParserScript = R"(
import configparser, sys, time
path, rounds = sys.argv[1], int(sys.argv[2])
def read_every_key():
    parser = configparser.ConfigParser()
    parser.read(path, encoding='utf-8')
    for section in parser.sections():
        for key in parser[section]:
            parser.get(section, key)
read_every_key()
start = time.perf_counter()
for _ in range(rounds):
    read_every_key()
print((time.perf_counter() - start) / rounds)
)";

void ConfigParserReadEveryKey(benchmark::State& state)
{
    const auto& file = Settings(static_cast<int>(state.range(0)));
    const std::string script = Folder() / "read_every_key.py";
    Folder().Write("read_every_key.py", ConfigParserScript);
    const std::string command = "python3 " + script + " " + file.path + " 20";
    double seconds = -1;
    if (std::FILE* python = popen(command.c_str(), "r")) {
        if (std::fscanf(python, "%lf", &seconds) != 1) seconds = -1;
        pclose(python);
    }
    if (seconds < 0) {
        state.SkipWithError("python3 with configparser did not run");
        return;
    }
    for (auto _ : state) state.SetIterationTime(seconds);
    state.counters["keys"] = static_cast<double>(file.keys.size());
}
BENCHMARK(ConfigParserReadEveryKey)
    ->Arg(50)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
