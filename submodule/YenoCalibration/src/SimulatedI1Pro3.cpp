#include "YenoCalibration/SimulatedI1Pro3.h"

#include "SimulatedSdk.h"

namespace YenoCalibration {

const SimulatedDeviceKind& I1PRO3_Device_::Kind()
{
    static const SimulatedDeviceKind kind{
        {
            {"SerialNumber", "202931"},
            {"HWRevision", "A"},
            {"AvailableMeasurementModes", "ReflectanceSpot;ReflectanceScan;EmissionSpot"},
            {"AvailableIlluminationsKey", "M2"},
            {"HasWavelengthLed", "0"},
            {"HasZebraRulerSensor", "0"},
            {"HasIndicatorLed", "0"},
            {"HasAmbientLight", "0"},
            {"HasLowResolution", "0"},
            {"MaxRulerLength", "0"},
            {"DeviceTypeKey", "i1Pro"},
            {"MeasurementGeometryKey", "45:0"},
            {"AvailableResultIndexesKey", "M0"},
            {"Colorimetric.Illumination", "D50"},
            {"Colorimetric.Observer", "TwoDegree"},
            {"ColorSpaceDescription.Type", "CIELab"},
        },
        {"I1PRO3_Device_::ReadDummyData", 341, 364, 374},
        false,
    };
    return kind;
}

I1PRO3_Device_::I1PRO3_Device_() : SimulatedDevice(Kind()) {}

namespace SimulatedI1Pro3 {

using Sdk = SimulatedSdk<I1PRO3_Device_>;

I1PRO3_ResultType I1PRO3_GetOption(I1PRO3_DeviceHandle device, const char* key, char* buffer,
                                   std::int32_t* bufferSize)
{
    return Sdk::GetOption(device, key, buffer, bufferSize);
}

I1PRO3_ResultType I1PRO3_SetOption(I1PRO3_DeviceHandle device, const char* key, const char* value)
{
    return Sdk::SetOption(device, key, value);
}

I1PRO3_ResultType I1PRO3_Calibrate(I1PRO3_DeviceHandle device)
{
    return Sdk::Calibrate(device);
}

I1PRO3_ResultType I1PRO3_TriggerMeasurement(I1PRO3_DeviceHandle device)
{
    return Sdk::TriggerMeasurement(device);
}

I1PRO3_ResultType I1PRO3_GetTriStimulus(I1PRO3_DeviceHandle device, float* tristimulus,
                                        std::int32_t index)
{
    return Sdk::GetTriStimulus(device, tristimulus, index);
}

I1PRO3_ResultType I1PRO3_GetGlobalOption(const char* key, char* buffer, std::int32_t* bufferSize)
{
    return Sdk::GetGlobalOption(key, buffer, bufferSize);
}

I1PRO3_ResultType I1PRO3_SetGlobalOption(const char* key, const char* value)
{
    return Sdk::SetGlobalOption(key, value);
}

I1PRO3_ResultType I1PRO3_GetDevices(I1PRO3_DeviceHandle** devices, std::int32_t* count)
{
    return Sdk::GetDevices(devices, count);
}

I1PRO3_ResultType I1PRO3_CloseDevice(I1PRO3_DeviceHandle device)
{
    return Sdk::CloseDevice(device);
}

I1PRO3_ResultType I1PRO3_OpenDevice(I1PRO3_DeviceHandle device)
{
    return Sdk::OpenDevice(device);
}

std::int32_t I1PRO3_GetConnectionStatus(I1PRO3_DeviceHandle device)
{
    return Sdk::GetConnectionStatus(device);
}

std::int32_t I1PRO3_GetNumberOfAvailableSamples(I1PRO3_DeviceHandle device)
{
    return Sdk::GetNumberOfAvailableSamples(device);
}

I1PRO3_ResultType I1PRO3_GetSpectrum(I1PRO3_DeviceHandle device, float* spectrum,
                                     std::int32_t index)
{
    return Sdk::GetSpectrum(device, spectrum, index);
}

I1PRO3_ResultType I1PRO3_GetDensities(I1PRO3_DeviceHandle device, float* densities,
                                      std::int32_t* autoDensityIndex, std::int32_t index)
{
    return Sdk::GetDensities(device, densities, autoDensityIndex, index);
}

I1PRO3_ResultType I1PRO3_GetDensity(I1PRO3_DeviceHandle device, float* density, std::int32_t index)
{
    return Sdk::GetDensity(device, density, index);
}

I1PRO3_ResultType I1PRO3_SetSubstrate(I1PRO3_DeviceHandle device, const float* substrateSpectrum)
{
    return Sdk::SetSubstrate(device, substrateSpectrum);
}

I1PRO3_DeviceEventHandler I1PRO3_RegisterDeviceEventHandler(I1PRO3_DeviceEventHandler handler,
                                                            void* context)
{
    return Sdk::RegisterDeviceEventHandler(handler, context);
}

} // namespace SimulatedI1Pro3

} // namespace YenoCalibration
