#include "SimulatedScan.h"

#include "YenoCalibration/EyeOnePro3SDK.h"

namespace {

using YenoCalibration::EyeOnePro3SDK;
using Kind = Simulation::InstrumentDataFiles::Kind;

// Before the whole scans: it needs an instrument not yet built.
TEST(SimulatedI1Pro3, BadDataFailsTheBindingAndTheNextUseTriesAgain)
{
    SimulatedScan::BadDataFailsTheBindingAndTheNextUseTriesAgain<EyeOnePro3SDK,
                                                                 YenoCalibration::I1PRO3_Device_>(
        Kind::I1Pro3, "I1PRO3_Device_::ReadDummyData");
}

TEST(SimulatedI1Pro3, WholeScansWithAttachAndDetach)
{
    SimulatedScan::WholeScans<EyeOnePro3SDK>(Kind::I1Pro3);
}

} // namespace
