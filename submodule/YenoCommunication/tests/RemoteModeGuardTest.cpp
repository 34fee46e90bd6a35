#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport/FactoryCommandTest.h"
#include "TestSupport/PtyFlashPrinter.h"
#include "YenoCommunication/RemoteModeGuard.h"

namespace {

using TestSupport::Bytes;
using YenoCommunication::RemoteModeGuard;

const Bytes Enter = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R',
                     'E',  'M',  'O',  'T',  'E',  '1',  'L',  'D',  0x00, 0x00};
const Bytes Leave = {'L', 'D', 0x00, 0x00, 0x1B, 0x00, 0x00, 0x00, 0x1B, 0x40};

TEST(RemoteModeGuardTest, EntersOnCreationAndLeavesOnDestruction)
{
    TestSupport::SimulatedPrinter printer;
    {
        RemoteModeGuard guard(printer.Channel());
        EXPECT_EQ(printer.TakeSent(), Enter);
    }
    const auto left = printer.TakeSent();
    EXPECT_EQ(left, Leave);
    EXPECT_EQ(Enter.size() + left.size(), 31u);
}

TEST(RemoteModeGuardTest, LeavesWhileAnExceptionPropagates)
{
    TestSupport::SimulatedPrinter printer;
    const Bytes nozzleCheck = {'N', 'C', 0x02, 0x00, 0x00, 0x00};
    EXPECT_THROW(
        {
            RemoteModeGuard guard(printer.Channel());
            printer.Channel()->SendData(nozzleCheck);
            throw std::runtime_error("print failed");
        },
        std::runtime_error);
    Bytes expected = Enter;
    TestSupport::Append(expected, nozzleCheck);
    TestSupport::Append(expected, Leave);
    EXPECT_EQ(printer.TakeSent(), expected);
}

// The printer goes away while in remote mode: the leave sequence cannot be
// sent, and what the caller sees is the failure that ended its operation.
TEST(RemoteModeGuardTest, ALeaveSequenceThatCannotBeSentLetsTheEarlierFailureThrough)
{
    TestSupport::UsbFlashPrinter printer({0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(
        {
            RemoteModeGuard guard(printer.Channel());
            printer.Unplug();
            throw std::runtime_error("print failed");
        },
        std::runtime_error);
}

TEST(RemoteModeGuardTest, ALeaveSequenceThatCannotBeSentEndsQuietly)
{
    TestSupport::UsbFlashPrinter printer({0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
    auto guard = std::make_unique<RemoteModeGuard>(printer.Channel());
    printer.Unplug();
    EXPECT_NO_THROW(guard.reset());
}

} // namespace
