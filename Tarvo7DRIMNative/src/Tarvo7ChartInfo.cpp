#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"

#include "PatchList.h"
#include "Tarvo7TargetLab.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* ArrangeChartInfoName = "Tarvo7DRIMNative::Tarvo7ChartInfo::ArrangeChartInfo";

// A position without ink: the paper colour that the scan of a blank strip
// should give.
Tarvo7ChartInfo::PatchInfo PaperEntry()
{
    Tarvo7ChartInfo::PatchInfo paper{};
    paper.head = Tarvo7ChartInfo::Head{2};
    paper.wave = Tarvo7ChartInfo::Wave{0};
    paper.dot = Tarvo7ChartInfo::Dot{0};
    paper.nozzle = Tarvo7ChartInfo::Nozzle{0};
    paper.ink = Tarvo7ChartInfo::Ink{0};
    paper.duty = 0;
    paper.reflectionRate = 0.0;
    paper.lab[0] = 96.2f;
    paper.lab[1] = -0.9f;
    paper.lab[2] = 1.17f;
    return paper;
}

} // namespace

Tarvo7ChartInfo::Tarvo7ChartInfo(const Tarvo7ChartDutyTable& duty,
                                 const Tarvo7ArrangeTable& arrange)
    : ChartInfo(CreatePatchInfo(duty.Values(), arrange.Values()))
{
}

std::vector<Tarvo7ChartInfo::PatchInfo>
Tarvo7ChartInfo::CreatePatchInfo(const std::vector<int>& duty, const std::vector<int>& arrange)
{
    return ArrangeChartInfo(MakePatchList<PatchInfo>(AppendPatchInfo), duty, arrange);
}

void Tarvo7ChartInfo::AppendPatchInfo(std::vector<PatchInfo>& patches, int head, int wave, int dot)
{
    AppendNozzleRows(patches, head, wave, dot);
}

std::vector<Tarvo7ChartInfo::PatchInfo>
Tarvo7ChartInfo::ArrangeChartInfo(const std::vector<PatchInfo>& patches,
                                  const std::vector<int>& duty, const std::vector<int>& arrange)
{
    std::vector<PatchInfo> chart;
    chart.reserve(arrange.size());
    if (duty.size() != arrange.size()) {
        YenoCommonNative::ThrowYenoError("Internal Error(ArrangeChartInfo)",
                                         YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__,
                                         ArrangeChartInfoName, 125);
    }
    const PatchInfo paper = PaperEntry();
    for (std::size_t i = 0; i < arrange.size(); ++i) {
        if (arrange[i] <= 0) {
            chart.push_back(paper);
            continue;
        }
        // A number past the patch list names no patch; a table that holds
        // one is refused rather than read outside the list.
        if (static_cast<std::size_t>(arrange[i]) > patches.size()) {
            YenoCommonNative::ThrowYenoError("Internal Error(ArrangeChartInfo)",
                                             YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__,
                                             ArrangeChartInfoName, __LINE__);
        }
        PatchInfo patch = patches[static_cast<std::size_t>(arrange[i] - 1)];
        patch.duty = duty[i];
        SetTargetLab(patch);
        chart.push_back(patch);
    }
    return chart;
}

void Tarvo7ChartInfo::SetTargetLab(PatchInfo& patch)
{
    const TargetLabTable* table = TargetLabTableOf(patch.wave, patch.dot);
    // The tables hold nozzle rows 0..11 only; an entry of another row has no
    // target and keeps the one it has, like an entry of another wave.
    if (table == nullptr || !Tarvo7ModelDimensions::IsNozzle(patch.nozzle)) {
        return;
    }
    const auto& target = (*table)[static_cast<std::size_t>(
        patch.nozzle * Tarvo7ModelDimensions::ToneLevelCount + TargetLabLevel(patch.duty))];
    patch.lab[0] = target[0];
    patch.lab[1] = target[1];
    patch.lab[2] = target[2];
}

} // namespace Tarvo7DRIMNative
