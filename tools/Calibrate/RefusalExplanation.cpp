#include "RefusalExplanation.h"

#include "ModelReport/ModelReport.h"

namespace Calibrate {

std::string RefusalExplanation(const YenoCommonNative::Exception& refusal, bool offline)
{
    if (ModelReport::IsModelRefusal(refusal)) {
        return ModelReport::RefusalDetails(refusal) +
               "  nothing was written to the printer's flash.\n";
    }
    // Offline the printer is its capture file in the working folder: what
    // could not be written there is a local file, not a printer's refusal.
    if (offline && refusal.Function() == "YenoCommunication::Printer::SendData") {
        return "  meaning: offline the printer is a local file: the simulated printer's capture "
               "file in the\n"
               "  working folder could not be written, for the system's reason above; no "
               "printer was changed.\n";
    }
    return "  meaning: the model computes a colour ID from these measurements, so the printer's "
           "side of the\n"
           "  writing refused it: the printer may hold its own colour ID or a partly written "
           "one; calibrate\n"
           "  again before printing.\n";
}

} // namespace Calibrate
