// Feeds arbitrary bytes to every read of IniFile as the contents of an ini
// file. Failures the reader reports as YenoRuntimeException are expected;
// anything else (a crash, a sanitizer report, another exception) is a fault.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace {

// The file has just been written, so each read reads it whole again to
// compare it with its parsed form; the walk is bounded to keep one input's
// work linear in practice.
constexpr std::size_t MaximumSections = 16;
constexpr std::size_t MaximumKeys = 16;

template <typename Read> void Guarded(Read read)
{
    try {
        read();
    } catch (const YenoCommonNative::YenoRuntimeException&) {
    }
}

void ReadEverything(const YenoCommonNative::IniFile& ini)
{
    std::vector<std::wstring> sections;
    Guarded([&] { sections = ini.SectionNames(); });
    sections.push_back(L"ACCESS");
    sections.push_back(L"");
    if (sections.size() > MaximumSections) sections.resize(MaximumSections);
    for (const auto& section : sections) {
        std::vector<std::wstring> keys = {L"PRINTER_ACCESS", L""};
        Guarded([&] {
            for (const auto& [key, value] : ini.Read(section)) keys.push_back(key);
        });
        if (keys.size() > MaximumKeys) keys.resize(MaximumKeys);
        for (const auto& key : keys) {
            Guarded([&] { ini.Read<std::wstring>(section, key); });
            Guarded([&] { ini.Read<int>(section, key); });
            Guarded([&] { ini.Read<std::string>(section, key); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::TemporaryFolder folder;
    static const std::string path = folder / "fuzz.ini";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Files without a byte-order mark are read in CP_ACP: the first byte
    // picks CP932 or UTF-8, so both decoders see every input shape.
    TestSupport::ScopedAnsiCodePage codePage(size > 0 && (data[0] & 1) ? 932 : 65001);
    try {
        const YenoCommonNative::IniFile ini(TestSupport::Wide(path));
        ReadEverything(ini);
    } catch (const YenoCommonNative::YenoRuntimeException&) {
    }
    return 0;
}
