/*
 * Checks the text, code and place that YenoRuntimeException carries, whether a test constructs it
 * directly or the ThrowYenoError family throws it. The thread's last error is the shared state: a
 * test sets it, the exception takes its text, and the test compares what() and SystemMessage()
 * with a lookup of the same code through SystemText. SetLastError therefore comes right before the
 * construction or throw, since a call in between could change the error. Expected system texts are
 * looked up at run time, so they follow the running system's wording.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestSupport/PlatformScopes.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Com.h"
#include "win32/Error.h"

using YenoCommonNative::Exception;
using YenoCommonNative::YenoRuntimeException;

namespace {

// Copies the text into a std::string before the temporary SystemErrorText is destroyed at the end
// of the statement.
std::string SystemText(DWORD code)
{
    return YenoCommonNative::SystemErrorText(code).Text();
}

TEST(YenoRuntimeException, Win32CodeAppendsSystemTextFunctionAndLine)
{
    struct Case
    {
        const char* message;
        DWORD lastError;
        int line;
        const char* suffix;
    };
    // The second row expects "No ini File", the system text, a space, then
    // YenoCommonNative::IniFile::IniFile(52). Nothing separates message and system text, and a
    // negative line number keeps its sign.
    const Case cases[] = {
        {"", ERROR_SUCCESS, 52, "(52)"},
        {"No ini File", ERROR_FILE_NOT_FOUND, 52, "(52)"},
        {"", ERROR_ACCESS_DENIED, -7, "(-7)"},
    };
    for (const auto& c : cases) {
        SetLastError(c.lastError);
        const YenoRuntimeException e(c.message, YenoCommonNative::YENO_ERROR_WIN32, __FILE__,
                                     "YenoCommonNative::IniFile::IniFile", c.line);
        const std::string expected = std::string(c.message) + SystemText(c.lastError) + " " +
                                     "YenoCommonNative::IniFile::IniFile" + c.suffix;
        EXPECT_EQ(e.what(), expected);
        // Guards the comparison above: if the lookup gave nothing, both sides could match without
        // any system text in them.
        EXPECT_FALSE(SystemText(c.lastError).empty());
    }
}

TEST(YenoRuntimeException, SuccessTextEndsInCrLf)
{
    SetLastError(ERROR_SUCCESS);
    const YenoRuntimeException e("", YenoCommonNative::YENO_ERROR_WIN32, __FILE__, "F", 1);
    const std::string text = e.what();
    // The expected tail is seven characters long. With a shorter text, size() - 7 would wrap
    // around and substr would throw, so the test stops here instead.
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), "\r\n F(1)");
}

TEST(YenoRuntimeException, OtherCodesGiveTheMessageAlone)
{
    for (auto code : {YenoCommonNative::YENO_ERROR_FORMAT, YenoCommonNative::YENO_ERROR_DEVICE,
                      YenoCommonNative::YENO_ERROR_COM, YenoCommonNative::YENO_ERROR_RESOURCE}) {
        // For these codes what() holds just the message, while SystemMessage() still carries the
        // text of the last error set here.
        SetLastError(ERROR_ACCESS_DENIED);
        const YenoRuntimeException e("Internal error.", code, __FILE__, "A::B", 9);
        EXPECT_STREQ(e.what(), "Internal error.");
        EXPECT_EQ(e.SystemMessage(), SystemText(ERROR_ACCESS_DENIED));
    }
}

TEST(YenoRuntimeException, CopyKeepsTheSystemTextOfTheOriginal)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    const YenoRuntimeException original("", YenoCommonNative::YENO_ERROR_WIN32, "f.cpp", "X::Y", 3);
    // Changes the last error between construction and copy, so a copy that looked the text up
    // again would show access denied instead of file not found.
    SetLastError(ERROR_ACCESS_DENIED);
    const YenoRuntimeException copy(original);
    EXPECT_STREQ(copy.what(), original.what());
    EXPECT_EQ(copy.SystemMessage(), SystemText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(copy.File(), "f.cpp");
    EXPECT_EQ(copy.Function(), "X::Y");
    EXPECT_EQ(copy.Line(), 3);
}

TEST(YenoRuntimeException, UnknownErrorGivesEmptySystemText)
{
    // With no text for the code, the message is followed directly by the space and the place: "m"
    // gives "m N::F(5)".
    SetLastError(0x2BADBEEF);
    const YenoRuntimeException e("m", YenoCommonNative::YENO_ERROR_WIN32, __FILE__, "N::F", 5);
    EXPECT_STREQ(e.what(), "m N::F(5)");
    EXPECT_STREQ(YenoCommonNative::SystemErrorText(0x2BADBEEF).Text(), "");
}

TEST(YenoRuntimeException, CaughtThroughEveryBase)
{
    auto thrower = [] {
        throw YenoRuntimeException("x", YenoCommonNative::YENO_ERROR_DATA, __FILE__, "F", 1);
    };
    // Each check calls the lambda again and so throws a new object. The two base class checks need
    // public, unambiguous inheritance to pass.
    EXPECT_THROW(thrower(), YenoRuntimeException);
    EXPECT_THROW(thrower(), Exception);
    EXPECT_THROW(thrower(), std::exception);
}

TEST(YenoRuntimeException, JapaneseMessageReachesWhatInCp932)
{
    TestSupport::ScopedAnsiCodePage sjis(932);
    ASSERT_TRUE(sjis.Ok());
    const std::string message =
        YenoCommonNative::NativeString::UTF8ToSJIS(")のオープンに失敗しました");
    const YenoRuntimeException e(message.c_str(), YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__,
                                 "F", 1);
    const unsigned char expected[] = {0x29, 0x82, 0xcc, 0x83, 0x49, 0x81, 0x5b, 0x83, 0x76,
                                      0x83, 0x93, 0x82, 0xc9, 0x8e, 0xb8, 0x94, 0x73, 0x82,
                                      0xb5, 0x82, 0xdc, 0x82, 0xb5, 0x82, 0xbd};
    // The byte array has no terminating null, so the expected string is built from its begin and
    // end.
    EXPECT_EQ(std::string(e.what()), std::string(std::begin(expected), std::end(expected)));
}

TEST(ThrowYenoError, EveryThrowOfTheFamilyKeepsThePlaceAndTheCallersLastError)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        YenoCommonNative::YENO_ERROR_CODE code;
        std::string what;
    };
    const std::string place = std::string(SystemText(ERROR_FILE_NOT_FOUND)) + " A::B(314)";
    // The Win32 row puts system text and place after "m"; the other two show no place in what().
    // The COM row's text comes from the HRESULT E_FAIL, not from the last error.
    const Case cases[] = {
        {"any code",
         [] {
             YenoCommonNative::ThrowYenoError("m", YenoCommonNative::YENO_ERROR_DEVICE, "f.cpp",
                                              "A::B", 314);
         },
         YenoCommonNative::YENO_ERROR_DEVICE, "m"},
        {"Win32", [] { YenoCommonNative::ThrowWin32Error("m", "f.cpp", "A::B", 314); },
         YenoCommonNative::YENO_ERROR_WIN32, "m" + place},
        {"COM", [] { YenoCommonNative::ThrowComError(E_FAIL, "f.cpp", "A::B", 314); },
         YenoCommonNative::YENO_ERROR_COM, SystemText(static_cast<DWORD>(E_FAIL))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each pass, so that calls made by the previous pass cannot decide which error
        // gets captured.
        SetLastError(ERROR_FILE_NOT_FOUND);
        try {
            c.thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (const YenoRuntimeException& e) {
            EXPECT_EQ(e.what(), c.what);
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.File(), "f.cpp");
            EXPECT_EQ(e.Function(), "A::B");
            EXPECT_EQ(e.Line(), 314);
            // Holds for the COM row too: there what() describes E_FAIL while SystemMessage()
            // describes file not found.
            EXPECT_EQ(e.SystemMessage(), SystemText(ERROR_FILE_NOT_FOUND));
        }
    }
}

TEST(LastErrorMessage, IsTheTextOfTheThreadsLastError)
{
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(YenoCommonNative::LastErrorMessage(), SystemText(ERROR_INVALID_HANDLE));
}

} // namespace
