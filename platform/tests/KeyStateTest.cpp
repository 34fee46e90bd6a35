#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YenoPlatform/KeyState.h"
#include "win32/Input.h"

namespace {

// Tests never look at this machine's display.
class KeyState : public ::testing::Test
{
protected:
    void SetUp() override { YenoPlatform::UseLocalKeyState(); }
    void TearDown() override { YenoPlatform::SetKeyState(VK_DOWN, false); }

    static std::string Reads(int count)
    {
        std::string reads;
        for (int i = 0; i < count; ++i) reads += GetKeyState(VK_DOWN) < 0 ? 'D' : 'u';
        return reads;
    }
};

TEST_F(KeyState, HeldKeyReadsDownWithTheHighBitUntilReleased)
{
    EXPECT_EQ(GetKeyState(VK_DOWN), 0);
    YenoPlatform::SetKeyState(VK_DOWN, true);
    EXPECT_EQ(static_cast<unsigned short>(GetKeyState(VK_DOWN)), 0x8000u);
    EXPECT_EQ(Reads(2), "DD");
    EXPECT_EQ(GetKeyState(VK_RBUTTON), 0) << "other keys are not affected";
    YenoPlatform::SetKeyState(VK_DOWN, false);
    EXPECT_EQ(Reads(1), "u");
}

TEST_F(KeyState, EveryTapIsOneChangeFromUpToDown)
{
    YenoPlatform::TapKey(VK_DOWN);
    EXPECT_EQ(Reads(3), "Duu");

    // A tap right after a read that saw the key down reads up once first.
    YenoPlatform::TapKey(VK_DOWN);
    EXPECT_EQ(Reads(1), "D");
    YenoPlatform::TapKey(VK_DOWN);
    EXPECT_EQ(Reads(3), "uDu");

    // Taps that come before any read queue up as separate presses.
    YenoPlatform::TapKey(VK_DOWN);
    YenoPlatform::TapKey(VK_DOWN);
    YenoPlatform::TapKey(VK_DOWN);
    EXPECT_EQ(Reads(6), "DuDuDu");
}

TEST_F(KeyState, KeysOutsideTheVirtualKeyRangeReadUp)
{
    YenoPlatform::SetKeyState(-1, true);
    YenoPlatform::TapKey(256);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(256), 0);
}

} // namespace
