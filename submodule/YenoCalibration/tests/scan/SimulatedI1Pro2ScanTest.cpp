#include "SimulatedScan.h"

#include "YenoCalibration/EyeOnePro2SDK.h"

namespace {

using YenoCalibration::EyeOnePro2SDK;
using Kind = Simulation::InstrumentDataFiles::Kind;

// Before the whole scans: it needs an instrument not yet built.
TEST(SimulatedI1Pro2, BadDataFailsTheBindingAndTheNextUseTriesAgain)
{
    SimulatedScan::BadDataFailsTheBindingAndTheNextUseTriesAgain<EyeOnePro2SDK,
                                                                 YenoCalibration::I1_Device_>(
        Kind::I1Pro2, "I1_Device_::ReadDummyData");
}

TEST(SimulatedI1Pro2, WholeScansWithAttachAndDetach)
{
    SimulatedScan::WholeScans<EyeOnePro2SDK>(Kind::I1Pro2);
}

} // namespace
