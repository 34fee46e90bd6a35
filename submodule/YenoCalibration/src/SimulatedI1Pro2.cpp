#include "YenoCalibration/SimulatedI1Pro2.h"

#include "SimulatedSdk.h"

namespace YenoCalibration {

const SimulatedDeviceKind& I1_Device_::Kind()
{
    static const SimulatedDeviceKind kind{
        {
            {"SerialNumber", "202931"},
            {"HWRevision", "E"},
            {"AvailableMeasurementModes", "ReflectanceSpot;ReflectanceScan;DualReflectanceSpot;"
                                          "DualReflectanceScan;EmissionSpot"},
            {"AvailableIlluminationsKey", "M2"},
            {"HasUVLed", "0"},
            {"HasUVcutFilter", "1"},
            {"HasWavelengthLed", "0"},
            {"HasZebraRulerSensor", "0"},
            {"HasIndicatorLed", "0"},
            {"HasAmbientLight", "0"},
            {"HasLowResolution", "0"},
            {"MaxRulerLength", "0"},
            {"IsEmssionOnly", "0"},
            {"DeviceTypeKey", "i1Pro"},
            {"MeasurementGeometryKey", "45:0"},
            {"AvailableResultIndexesKey", "M0"},
            {"Colorimetric.Illumination", "D50"},
            {"Colorimetric.Observer", "TwoDegree"},
            {"ColorSpaceDescription.Type", "CIELab"},
            {"LastScanDirectionKey", "1"},
        },
        {"I1_Device_::ReadDummyData", 336, 359, 369},
        true,
    };
    return kind;
}

I1_Device_::I1_Device_() : SimulatedDevice(Kind()) {}

namespace SimulatedI1Pro2 {

using Sdk = SimulatedSdk<I1_Device_>;

I1_ResultType I1_GetOption(I1_DeviceHandle device, const char* key, char* buffer,
                           std::int32_t* bufferSize)
{
    return Sdk::GetOption(device, key, buffer, bufferSize);
}

I1_ResultType I1_SetOption(I1_DeviceHandle device, const char* key, const char* value)
{
    return Sdk::SetOption(device, key, value);
}

I1_ResultType I1_Calibrate(I1_DeviceHandle device)
{
    return Sdk::Calibrate(device);
}

I1_ResultType I1_TriggerMeasurement(I1_DeviceHandle device)
{
    return Sdk::TriggerMeasurement(device);
}

I1_ResultType I1_GetTriStimulus(I1_DeviceHandle device, float* tristimulus, std::int32_t index)
{
    return Sdk::GetTriStimulus(device, tristimulus, index);
}

I1_ResultType I1_GetGlobalOption(const char* key, char* buffer, std::int32_t* bufferSize)
{
    return Sdk::GetGlobalOption(key, buffer, bufferSize);
}

I1_ResultType I1_SetGlobalOption(const char* key, const char* value)
{
    return Sdk::SetGlobalOption(key, value);
}

I1_ResultType I1_GetDevices(I1_DeviceHandle** devices, std::int32_t* count)
{
    return Sdk::GetDevices(devices, count);
}

I1_ResultType I1_CloseDevice(I1_DeviceHandle device)
{
    return Sdk::CloseDevice(device);
}

I1_ResultType I1_OpenDevice(I1_DeviceHandle device)
{
    return Sdk::OpenDevice(device);
}

std::int32_t I1_GetConnectionStatus(I1_DeviceHandle device)
{
    return Sdk::GetConnectionStatus(device);
}

std::int32_t I1_GetNumberOfAvailableSamples(I1_DeviceHandle device)
{
    return Sdk::GetNumberOfAvailableSamples(device);
}

I1_ResultType I1_GetSpectrum(I1_DeviceHandle device, float* spectrum, std::int32_t index)
{
    return Sdk::GetSpectrum(device, spectrum, index);
}

I1_ResultType I1_GetDensities(I1_DeviceHandle device, float* densities,
                              std::int32_t* autoDensityIndex, std::int32_t index)
{
    return Sdk::GetDensities(device, densities, autoDensityIndex, index);
}

I1_ResultType I1_GetDensity(I1_DeviceHandle device, float* density, std::int32_t index)
{
    return Sdk::GetDensity(device, density, index);
}

I1_ResultType I1_SetSubstrate(I1_DeviceHandle device, const float* substrateSpectrum)
{
    return Sdk::SetSubstrate(device, substrateSpectrum);
}

I1_DeviceEventHandler I1_RegisterDeviceEventHandler(I1_DeviceEventHandler handler, void* context)
{
    return Sdk::RegisterDeviceEventHandler(handler, context);
}

} // namespace SimulatedI1Pro2

} // namespace YenoCalibration
