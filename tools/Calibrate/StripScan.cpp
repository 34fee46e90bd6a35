#include "StripScan.h"

#include "ChartPages.h"

namespace Calibrate {
namespace {

using Kind = StripScan::Step::Kind;

void Append(StripScan::Steps& steps, const StripScan::Steps& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

} // namespace

StripScan::Steps StripScan::Start()
{
    scanning_ = true;
    page_ = 0;
    return StartPage();
}

StripScan::Steps StripScan::StartPage()
{
    strip_ = 0;
    Steps steps{{Kind::StartPage, page_}};
    Append(steps, PromptStrip());
    return steps;
}

StripScan::Steps StripScan::PromptStrip()
{
    pass_ = Pass::Idle;
    return {{Kind::PromptStrip, page_, strip_}, {Kind::Press}};
}

StripScan::Steps StripScan::LedOn(bool isRight)
{
    if (!Scanning()) return {};
    Steps steps;
    if (isRight) {
        // The instrument waits for the first pass; a strip that was under
        // way ended without a measurement.
        if (pass_ != Pass::Idle) steps.push_back({Kind::NotTakenAgain});
        pass_ = Pass::First;
        steps.push_back({Kind::FirstPass});
    } else {
        pass_ = Pass::Second;
        steps.push_back({Kind::SecondPass});
    }
    steps.push_back({Kind::Press});
    return steps;
}

StripScan::Steps StripScan::Measured(Reading reading, int rows)
{
    if (!Scanning()) return {};
    switch (reading) {
    case Reading::WrongPatchCount:
        pass_ = Pass::Refused;
        return {{Kind::WrongPatchCount, page_, strip_, rows}};
    case Reading::RefusedByCheck:
        pass_ = Pass::Refused;
        return {{Kind::RefusedByCheck, page_, strip_, rows}};
    case Reading::Whole:
        break;
    }
    pass_ = Pass::Taken;
    return {{Kind::Take, page_, strip_, rows}};
}

StripScan::Steps StripScan::LedOff()
{
    if (!Scanning()) return {};
    switch (pass_) {
    case Pass::First:
        // Either the second pass's indication follows, or the first pass
        // was refused and the next press starts the strip again.
        pass_ = Pass::FirstEnded;
        return {};
    case Pass::Second:
        pass_ = Pass::Idle;
        return {{Kind::SecondPassNotTaken}, {Kind::Press}};
    case Pass::Refused:
        return PromptStrip();
    case Pass::Taken:
        return NextStrip();
    default:
        return {};
    }
}

StripScan::Steps StripScan::NextStrip()
{
    if (++strip_ < StripsOfPage[page_]) return PromptStrip();
    Steps steps{{Kind::HandOverPage, page_}};
    if (++page_ < PageCount) {
        Append(steps, StartPage());
        return steps;
    }
    // Scanning until the run stops it: a page that its hand-over did not
    // take is still the run's to keep.
    pass_ = Pass::Idle;
    steps.push_back({Kind::ChartDone});
    return steps;
}

void StripScan::Stop()
{
    scanning_ = false;
}

StripScan::Press StripScan::NextPress() const
{
    if (!Scanning() || page_ >= PageCount) return Press::Nothing;
    switch (pass_) {
    case Pass::Idle:
        return Press::TheStrip;
    case Pass::First:
        return Press::TheFirstPass;
    case Pass::Second:
        return Press::TheSecondPass;
    default:
        return Press::Nothing;
    }
}

} // namespace Calibrate
