// System.Windows.Media: colours and solid-colour brushes.
#pragma once

#include "YenoHost/Export.h"

#include <atomic>
#include <cstdint>

#include "System/Exception.h"
#include "System/Object.h"

namespace System::Windows::Media {

// Color: four 8-bit channels.
struct YENO_API Color
{
    std::uint8_t A = 0;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    // An opaque colour.
    static Color FromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Color{255, r, g, b};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

// Brush (a Freezable): once frozen it cannot change and may be used on any
// thread.
class YENO_API Brush : public Object
{
public:
    void Freeze() { frozen_.store(true); }
    bool IsFrozen() const { return frozen_.load(); }

protected:
    void WritePreamble() const
    {
        if (IsFrozen())
            throw InvalidOperationException(
                String(u"Cannot set a property on object because it is in a read-only state."));
    }

private:
    std::atomic<bool> frozen_{false};
};

// SolidColorBrush.
class YENO_API SolidColorBrush : public Brush
{
public:
    explicit SolidColorBrush(Color color) : color_(color) {}
    Color GetColor() const { return color_; }
    void SetColor(Color color)
    {
        WritePreamble();
        color_ = color;
    }

private:
    Color color_;
};

} // namespace System::Windows::Media
