/*
 * Answers Win32 queries about the program, its user, its environment and the Windows version from
 * Linux calls and fixed values. The functions that return text build all of it first and then
 * measure it against the caller's size in characters, but each treats a short buffer differently.
 * For version tests, VerSetConditionMask packs one condition per type into a three-bit field, and
 * VerifyVersionInfoW unpacks them through ConditionOf and compares the caller's numbers with the
 * reported constants.
 */
#include <cwchar>
#include <string>
#include <vector>

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "LastError.h"
#include "YenoPlatform/NativePath.h"
#include "win32/System.h"

using YenoPlatform::Fail;
using YenoPlatform::FailFromErrno;

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (module != nullptr) return Fail(ERROR_INVALID_HANDLE, 0u);
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, 0u);
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return FailFromErrno(0u);
        // readlink neither terminates the text nor tells that it was cut, so a completely filled
        // buffer may hold only part of the path. 256 bytes filled means another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::wstring path = YenoPlatform::WidePath(std::string(buffer.begin(), buffer.end()));
    // Must come before the copy below, where size - 1 would wrap around for 0.
    if (size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, 0u);
    // A short buffer gets the cut, terminated text: for /opt/x and size 5 it receives /opt, and
    // the result is 5.
    if (path.size() + 1 > size) {
        std::wmemcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = L'\0';
        return Fail(ERROR_INSUFFICIENT_BUFFER, size);
    }
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

// A fixed pseudo handle: nothing is opened, and IsCurrentProcess recognizes it by value.
HANDLE GetCurrentProcess()
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

namespace {

bool IsCurrentProcess(HANDLE process)
{
    return process == GetCurrentProcess();
}

} // namespace

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (size == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, so a default size starts the loop, which doubles it
    // as long as the entry does not fit.
    std::vector<char> work(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    int error;
    while ((error = getpwuid_r(geteuid(), &entry, work.data(), work.size(), &found)) == ERANGE) {
        work.resize(work.size() * 2);
    }
    if (error != 0) return Fail(YenoPlatform::Win32ErrorFromErrno(error), FALSE);
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves the pointer null.
    if (found == nullptr) return Fail(ERROR_NOT_FOUND, FALSE);
    const std::wstring name = YenoPlatform::WidePath(entry.pw_name);
    // The size goes in as capacity and comes out as length with terminator, on success and on a
    // short buffer alike: a name of two characters gives 3.
    if (buffer == nullptr || name.size() + 1 > *size) {
        *size = static_cast<DWORD>(name.size() + 1);
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size() + 1);
    return TRUE;
}

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    if (name == nullptr || name[0] == L'\0') return Fail(ERROR_ENVVAR_NOT_FOUND, 0u);
    const char* value = std::getenv(YenoPlatform::NativePath(name).c_str());
    if (value == nullptr) return Fail(ERROR_ENVVAR_NOT_FOUND, 0u);
    const std::wstring text = YenoPlatform::WidePath(value);
    // The two results differ by the terminator: the value abc returns 4 when the buffer is too
    // short and 3 once copied.
    if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

BOOL IsWow64Process(HANDLE process, PBOOL wow64Process)
{
    if (!IsCurrentProcess(process)) return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (wow64Process == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    struct utsname system;
    if (uname(&system) != 0) return FailFromErrno(FALSE);
    const std::string machine = system.machine;
    // Only a 32-bit build on a 64-bit kernel gives TRUE; with 8-byte pointers the answer is FALSE
    // on every machine.
    const bool kernelIs64Bit = machine == "x86_64" || machine == "aarch64" ||
                               machine == "ppc64le" || machine == "s390x" || machine == "riscv64";
    *wow64Process = (sizeof(void*) == 4 && kernelIs64Bit) ? TRUE : FALSE;
    return TRUE;
}

BOOL K32EmptyWorkingSet(HANDLE process)
{
    if (!IsCurrentProcess(process)) return Fail(ERROR_INVALID_HANDLE, FALSE);
    // Hands free heap memory back to the system. The result is ignored, as having nothing to
    // release is no failure.
    malloc_trim(0);
    return TRUE;
}

namespace {

// Windows 7 with Service Pack 1, a workstation.
constexpr DWORD ReportedMajor = 6;
constexpr DWORD ReportedMinor = 1;
constexpr DWORD ReportedBuild = 7601;
constexpr WORD ReportedServicePackMajor = 1;
constexpr WORD ReportedServicePackMinor = 0;
constexpr WORD ReportedSuiteMask = 0;

// The position of the type's bit selects its three-bit field: type bit 4 has index 2, so the mask
// is shifted right by 6.
BYTE ConditionOf(DWORDLONG conditionMask, DWORD typeBit)
{
    int index = 0;
    while (index < 8 && (typeBit >> index) != 1u) ++index;
    return static_cast<BYTE>((conditionMask >> (index * 3)) & 7u);
}

bool Compare(unsigned long long have, unsigned long long want, BYTE condition)
{
    switch (condition) {
    case VER_EQUAL:
        return have == want;
    case VER_GREATER:
        return have > want;
    case VER_GREATER_EQUAL:
        return have >= want;
    case VER_LESS:
        return have < want;
    case VER_LESS_EQUAL:
        return have <= want;
    // Also reached by condition 0, so a type that is tested through here without a condition set
    // for it is not met.
    default:
        return false;
    }
}

} // namespace

DWORDLONG VerSetConditionMask(DWORDLONG conditionMask, DWORD typeMask, BYTE condition)
{
    for (int index = 0; index < 8; ++index) {
        if (typeMask & (1u << index)) {
            // The old field is cleared first, so a later call for the same type replaces its
            // condition instead of mixing the bits.
            conditionMask &= ~(DWORDLONG{7} << (index * 3));
            conditionMask |= DWORDLONG{static_cast<BYTE>(condition & 7u)} << (index * 3);
        }
    }
    return conditionMask;
}

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW info, DWORD typeMask, DWORDLONG conditionMask)
{
    if (info == nullptr || typeMask == 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // Major, minor and service pack form one number, compared by the
    // condition of its highest part that is asked for.
    struct Part
    {
        DWORD bit;
        unsigned long long have;
        unsigned long long want;
    };
    const Part parts[] = {
        {VER_MAJORVERSION, ReportedMajor, info->dwMajorVersion},
        {VER_MINORVERSION, ReportedMinor, info->dwMinorVersion},
        {VER_SERVICEPACKMAJOR, ReportedServicePackMajor, info->wServicePackMajor},
        {VER_SERVICEPACKMINOR, ReportedServicePackMinor, info->wServicePackMinor},
    };
    unsigned long long have = 0;
    unsigned long long want = 0;
    BYTE condition = 0;
    for (const auto& part : parts) {
        if (!(typeMask & part.bit)) continue;
        // The parts run from highest to lowest, so the first one asked for that has a condition
        // decides for the whole number.
        if (condition == 0) condition = ConditionOf(conditionMask, part.bit);
        // Sixteen bits per part let a higher part outweigh the lower ones: 6.1 becomes 393217 and
        // 5.2 becomes 327682, so 6.1 is greater although its minor number is smaller. Four parts
        // fill the 64 bits.
        have = (have << 16) | part.have;
        want = (want << 16) | part.want;
    }
    bool met = condition == 0 || Compare(have, want, condition);
    if (typeMask & VER_BUILDNUMBER) {
        met = met && Compare(ReportedBuild, info->dwBuildNumber,
                             ConditionOf(conditionMask, VER_BUILDNUMBER));
    }
    if (typeMask & VER_PLATFORMID) {
        met = met && Compare(VER_PLATFORM_WIN32_NT, info->dwPlatformId,
                             ConditionOf(conditionMask, VER_PLATFORMID));
    }
    if (typeMask & VER_PRODUCT_TYPE) {
        met = met && Compare(VER_NT_WORKSTATION, info->wProductType,
                             ConditionOf(conditionMask, VER_PRODUCT_TYPE));
    }
    if (typeMask & VER_SUITENAME) {
        const BYTE suiteCondition = ConditionOf(conditionMask, VER_SUITENAME);
        const WORD common = ReportedSuiteMask & info->wSuiteMask;
        // VER_OR wants at least one common suite bit, other conditions want all the requested
        // ones. With a reported mask of 0, VER_OR is never met and the others hold only for a
        // requested mask of 0.
        met = met && (suiteCondition == VER_OR ? common != 0 : common == info->wSuiteMask);
    }
    if (!met) return Fail(ERROR_OLD_WIN_VERSION, FALSE);
    return TRUE;
}
