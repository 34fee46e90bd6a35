#include "Tarvo7DRIMCLI/Tarvo7CheckScanDataCLI.h"

#include <array>
#include <vector>

#include "System/Exception.h"
#include "Tarvo7DRIMNative/Tarvo7CheckScanData.h"

using Tarvo7DRIMCLI::Tarvo7CheckScanDataCLI;

Tarvo7CheckScanDataCLI::Tarvo7CheckScanDataCLI(std::int32_t sheetNumber)
    : checkData_(new Tarvo7DRIMNative::Tarvo7CheckScanData(sheetNumber))
{
}

Tarvo7CheckScanDataCLI::~Tarvo7CheckScanDataCLI()
{
    Dispose();
}

bool Tarvo7CheckScanDataCLI::IsScanDataValid(std::int32_t y,
                                             const System::Ref<System::Array2D<float>>& lab)
{
    if (checkData_ == nullptr)
        throw System::ObjectDisposedException(System::String(u"Tarvo7CheckScanDataCLI"));
    if (!lab) throw System::NullReferenceException();
    std::vector<std::array<float, 3>> rows;
    const int count = lab->GetLength(0);
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) rows.push_back({(*lab)(r, 0), (*lab)(r, 1), (*lab)(r, 2)});
    return checkData_->IsScanDataValid(y, rows);
}

void Tarvo7CheckScanDataCLI::Dispose()
{
    delete checkData_;
    checkData_ = nullptr;
}
