/*
 * Maps Windows code-page numbers to iconv codeset names and back through one table, and holds the
 * ANSI code page of the process. That page is one value guarded by a mutex: the first use takes it
 * from the user's locale unless SetAnsiCodePage has set it before, and it then stays until
 * SetAnsiCodePage replaces it.
 */
#include <algorithm>
#include <cctype>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

#include "CodePage.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Text.h"

namespace {

struct KnownCodePage
{
    UINT number;
    const char* codeset;
};

constexpr KnownCodePage knownCodePages[] = {
    {932, "CP932"},         {936, "CP936"},   {949, "CP949"},    {950, "CP950"},
    {1250, "CP1250"},       {1251, "CP1251"}, {1252, "CP1252"},  {1253, "CP1253"},
    {1254, "CP1254"},       {1255, "CP1255"}, {1256, "CP1256"},  {1257, "CP1257"},
    {1258, "CP1258"},       {20127, "ASCII"}, {20932, "EUC-JP"}, {28591, "ISO-8859-1"},
    {28605, "ISO-8859-15"}, {65001, "UTF-8"},
};

std::string Upper(std::string text)
{
    // The unsigned char parameter keeps std::toupper defined for bytes above 127, which a signed
    // char would pass as negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string CodesetOfUserLocale()
{
    // The user's locale from the environment, without touching the
    // process-wide locale of the C library.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return "UTF-8";
    // Copied into a string before freelocale, because the returned text may belong to the locale
    // object.
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return YenoPlatform::NormaliseCodeset(codeset);
}

struct AnsiCodePage
{
    std::mutex mutex;
    std::string codeset;
    bool chosen = false;
};

AnsiCodePage& Ansi()
{
    static AnsiCodePage ansi;
    return ansi;
}

std::string CurrentAnsiCodeset()
{
    auto& ansi = Ansi();
    std::lock_guard lock(ansi.mutex);
    if (!ansi.chosen) {
        ansi.codeset = CodesetOfUserLocale();
        ansi.chosen = true;
    }
    // The copy is made while the lock is held, so a later SetAnsiCodePage cannot change the text
    // under the caller.
    return ansi.codeset;
}

bool IconvKnows(const std::string& codeset)
{
    iconv_t descriptor = iconv_open(codeset.c_str(), "WCHAR_T");
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(descriptor);
    return true;
}

} // namespace

std::string YenoPlatform::NormaliseCodeset(const std::string& localeCodeset)
{
    const std::string name = Upper(localeCodeset);
    if (name.empty() || name == "ANSI_X3.4-1968" || name == "UTF-8" || name == "UTF8") {
        return "UTF-8";
    }
    if (name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "SJIS" || name == "CP932" ||
        name == "WINDOWS-31J" || name == "MS_KANJI" || name == "CSSHIFTJIS") {
        return "CP932";
    }
    // Other names pass through in upper case to match the table's spelling: "iso-8859-1" becomes
    // "ISO-8859-1", which GetACP reports as 28591.
    return name;
}

std::string YenoPlatform::CodesetOfCodePage(UINT codePage)
{
    if (codePage == CP_ACP) return CurrentAnsiCodeset();
    for (const auto& known : knownCodePages) {
        if (known.number == codePage) return known.codeset;
    }
    // An empty name marks a number outside the table; SetAnsiCodePage refuses it.
    return {};
}

BOOL YenoPlatform::SetAnsiCodePage(UINT codePage)
{
    if (codePage == CP_ACP) return FALSE;
    const std::string codeset = CodesetOfCodePage(codePage);
    // Checked before the lock is taken and anything is stored, so a refused page leaves the
    // current one in force.
    if (codeset.empty() || !IconvKnows(codeset)) return FALSE;
    auto& ansi = Ansi();
    std::lock_guard lock(ansi.mutex);
    ansi.codeset = codeset;
    ansi.chosen = true;
    return TRUE;
}

UINT GetACP()
{
    const std::string codeset = CurrentAnsiCodeset();
    for (const auto& known : knownCodePages) {
        if (codeset == known.codeset) return known.number;
    }
    return CP_UTF8;
}
