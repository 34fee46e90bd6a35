#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"

#include "CalibrationNativeLib/CalibrationRuntimeException.h"
#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"
#include "YenoCommonNative/NativeString.h"

Tarvo7ReflectionEstimateCoeff::Tarvo7ReflectionEstimateCoeff()
    : coeff_(DefaultCoeff()), arrangedCoeff_(ArrangeCoeff(coeff_))
{
}

Tarvo7ReflectionEstimateCoeff::Tarvo7ReflectionEstimateCoeff(const std::wstring& path)
    : coeff_(CalibrationNativeLib::ReflectionEstimateCoeff::ReadCoeff(path)),
      arrangedCoeff_(ArrangeCoeff(coeff_))
{
}

std::vector<Tarvo7ReflectionEstimateCoeff::CoeffRow>
Tarvo7ReflectionEstimateCoeff::ArrangeCoeff(const std::vector<Coeff>& coeff)
{
    constexpr std::size_t nozzles = 12;
    constexpr std::size_t levels = 7;
    if (coeff.size() != nozzles * levels) {
        CalibrationNativeLib::ThrowCalibrationError(
            YenoCommonNative::NativeString::UTF8ToSJIS("反射率予測係数の個数が正しくありません")
                .c_str(),
            CalibrationContentError, __FILE__, "Tarvo7ReflectionEstimateCoeff::ArrangeCoeff", 136);
    }
    std::vector<CoeffRow> rows(nozzles);
    for (std::size_t n = 0; n < nozzles; ++n) {
        for (std::size_t i = 0; i < levels; ++i) rows[n][i] = coeff[levels * n + i];
    }
    return rows;
}

std::vector<Tarvo7ReflectionEstimateCoeff::Coeff> Tarvo7ReflectionEstimateCoeff::DefaultCoeff()
{
    // One row per nozzle, one pair (a, b) per tone level 0, 42, ..., 255.
    return {
        {0.0, 1.0},        {0.1349, 0.7727},  {0.063, 0.7962},   {0.0875, 0.7347},
        {0.0714, 0.7248},  {0.0354, 0.7422},  {0.0143, 0.75}, // nozzle 0
        {0.0, 1.0},        {0.0576, 0.7351},  {0.0219, 0.696},   {0.0354, 0.6521},
        {0.0395, 0.6212},  {0.0134, 0.6381},  {-0.0076, 0.6434}, // nozzle 1
        {0.0, 1.0},        {0.0916, 0.7923},  {0.1302, 0.6588},  {0.1247, 0.6018},
        {0.1199, 0.555},   {0.1068, 0.5323},  {0.07, 0.5452}, // nozzle 2
        {0.0, 1.0},        {0.0795, 0.7518},  {0.098, 0.6392},   {0.1059, 0.5742},
        {0.1059, 0.5344},  {0.0738, 0.5442},  {0.0426, 0.5619}, // nozzle 3
        {0.0, 1.0},        {0.2354, 0.4249},  {0.2148, 0.2904},  {0.1167, 0.3304},
        {-0.0594, 0.5249}, {-0.1249, 0.6496}, {-0.2921, 0.9284}, // nozzle 4
        {0.0, 1.0},        {-0.0594, 0.7072}, {-0.0907, 0.5642}, {-0.1266, 0.5328},
        {-0.156, 0.585},   {-0.2465, 0.7527}, {-0.2344, 0.8368}, // nozzle 5
        {0.0, 1.0},        {0.2059, 0.5212},  {0.1433, 0.4979},  {0.078, 0.5447},
        {0.0713, 0.5568},  {0.0843, 0.5549},  {0.0015, 0.6579}, // nozzle 6
        {0.0, 1.0},        {0.0961, 0.7299},  {0.1268, 0.6129},  {0.0551, 0.6467},
        {0.0318, 0.6495},  {0.0151, 0.6573},  {-0.0373, 0.7119}, // nozzle 7
        {0.0, 1.0},        {0.2412, 0.5253},  {0.2502, 0.3922},  {0.1292, 0.4489},
        {0.1123, 0.4227},  {0.1206, 0.3981},  {0.1354, 0.3959}, // nozzle 8
        {0.0, 1.0},        {0.0735, 0.6566},  {0.1521, 0.4815},  {0.1079, 0.5355},
        {0.0532, 0.6108},  {0.0136, 0.6737},  {0.0502, 0.6539}, // nozzle 9
        {0.0, 1.0},        {0.0955, 0.6972},  {0.1073, 0.5871},  {0.0988, 0.5409},
        {0.0749, 0.5394},  {0.0235, 0.5756},  {0.0078, 0.5877}, // nozzle 10
        {0.0, 1.0},        {0.0684, 0.8203},  {0.1123, 0.7258},  {0.0965, 0.7231},
        {0.083, 0.7231},   {0.0069, 0.7973},  {0.0172, 0.7825}, // nozzle 11
    };
}
