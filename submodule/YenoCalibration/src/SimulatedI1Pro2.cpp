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

const I1_GetOptionFunc I1_GetOption = &Sdk::GetOption;
const I1_SetOptionFunc I1_SetOption = &Sdk::SetOption;
const I1_CalibrateFunc I1_Calibrate = &Sdk::Calibrate;
const I1_TriggerMeasurementFunc I1_TriggerMeasurement = &Sdk::TriggerMeasurement;
const I1_GetTriStimulusFunc I1_GetTriStimulus = &Sdk::GetTriStimulus;
const I1_GetGlobalOptionFunc I1_GetGlobalOption = &Sdk::GetGlobalOption;
const I1_SetGlobalOptionFunc I1_SetGlobalOption = &Sdk::SetGlobalOption;
const I1_GetDevicesFunc I1_GetDevices = &Sdk::GetDevices;
const I1_CloseDeviceFunc I1_CloseDevice = &Sdk::CloseDevice;
const I1_OpenDeviceFunc I1_OpenDevice = &Sdk::OpenDevice;
const I1_GetConnectionStatusFunc I1_GetConnectionStatus = &Sdk::GetConnectionStatus;
const I1_GetNumberOfAvailableSamplesFunc I1_GetNumberOfAvailableSamples =
    &Sdk::GetNumberOfAvailableSamples;
const I1_GetSpectrumFunc I1_GetSpectrum = &Sdk::GetSpectrum;
const I1_GetDensitiesFunc I1_GetDensities = &Sdk::GetDensities;
const I1_GetDensityFunc I1_GetDensity = &Sdk::GetDensity;
const I1_SetSubstrateFunc I1_SetSubstrate = &Sdk::SetSubstrate;
const I1_RegisterDeviceEventHandlerFunc I1_RegisterDeviceEventHandler =
    &Sdk::RegisterDeviceEventHandler;

} // namespace SimulatedI1Pro2

} // namespace YenoCalibration
