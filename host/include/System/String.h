// System.String: immutable UTF-16 text, or null.
#pragma once

#include "YenoHost/Export.h"

#include <memory>
#include <string>
#include <string_view>

namespace System {

class YENO_API String
{
public:
    String() = default; // null
    String(std::nullptr_t) {}
    String(std::u16string text);
    String(const char16_t* text);
    // UTF-8 text, for programs that hold their text that way.
    static String FromUtf8(std::string_view text);
    // A native wide string (UTF-32 here) as UTF-16; characters past the
    // basic plane become surrogate pairs.
    static String FromWide(const std::wstring& text);

    bool IsNull() const { return !text_; }
    static bool IsNullOrEmpty(const String& text) { return text.IsNull() || text.text_->empty(); }
    int Length() const { return text_ ? static_cast<int>(text_->size()) : 0; }
    // The UTF-16 units; empty for null.
    const std::u16string& Units() const;
    // The same text as a native wide string: surrogate pairs are joined,
    // lone surrogates are kept as they are.
    std::wstring ToWide() const;
    std::string ToUtf8() const;

private:
    std::shared_ptr<const std::u16string> text_;
};

// String equality as .NET has it: null equals only null.
YENO_API bool operator==(const String& left, const String& right);

} // namespace System
