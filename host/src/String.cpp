/*
 * Holds text as immutable UTF-16 behind a shared pointer and converts it to and from wide text and
 * UTF-8. An empty pointer is the null string, which differs from an empty text in comparison but
 * reads as empty through Units, and so in each conversion. Wide text is taken as one code point
 * per wchar_t, which needs a 32-bit wchar_t.
 */
#include "System/String.h"

namespace {

const std::u16string& EmptyUnits()
{
    static const std::u16string empty;
    return empty;
}

// Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00. A value that is itself a lone surrogate passes unchanged, which lets it
// round-trip through wide text.
void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF) {
        out.push_back(u'\uFFFD');
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

} // namespace

System::String::String(std::u16string text)
    : text_(std::make_shared<const std::u16string>(std::move(text)))
{
}

System::String::String(const char16_t* text)
{
    // A null pointer leaves the string null, while a pointer to an empty text makes an empty,
    // non-null one.
    if (text != nullptr) text_ = std::make_shared<const std::u16string>(text);
}

System::String System::String::FromWide(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text) AppendUtf16(units, static_cast<char32_t>(c));
    return String(std::move(units));
}

System::String System::String::FromUtf8(std::string_view text)
{
    std::u16string units;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        char32_t c = length == 1   ? byte
                     : length == 2 ? (byte & 0x1F)
                     : length == 3 ? (byte & 0x0F)
                                   : (byte & 0x07);
        // The length is checked against the end before any continuation byte is read. For E6 97 A5
        // the value grows from 0x6 to 0x197 to 0x65E5.
        bool good = length != 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; good && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) good = false;
            c = (c << 6) | (next & 0x3F);
        }
        // A bad sequence costs one byte, not its announced length, so good text after it is kept:
        // E6 followed by 41 gives U+FFFD and then A.
        if (!good) {
            units.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        AppendUtf16(units, c);
        i += static_cast<std::size_t>(length);
    }
    return String(std::move(units));
}

const std::u16string& System::String::Units() const
{
    return text_ ? *text_ : EmptyUnits();
}

std::wstring System::String::ToWide() const
{
    const std::u16string& units = Units();
    std::wstring wide;
    wide.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        // A high surrogate joins only with a low one right after it: 0xD83D, 0xDE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600. Others are copied as they are.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            wide.push_back(
                static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(unit));
        }
    }
    return wide;
}

std::string System::String::ToUtf8() const
{
    std::string out;
    for (wchar_t w : ToWide()) {
        auto c = static_cast<char32_t>(w);
        // ToWide has already joined the pairs, so a surrogate found here is a lone one. UTF-8
        // cannot carry it, and unlike in ToWide it is lost to U+FFFD.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool System::operator==(const String& left, const String& right)
{
    // Units gives the same empty text for null and empty strings, so without this test the two
    // would compare equal.
    if (left.IsNull() || right.IsNull()) return left.IsNull() && right.IsNull();
    return left.Units() == right.Units();
}
