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

const I1PRO3_GetOptionFunc I1PRO3_GetOption = &Sdk::GetOption;
const I1PRO3_SetOptionFunc I1PRO3_SetOption = &Sdk::SetOption;
const I1PRO3_CalibrateFunc I1PRO3_Calibrate = &Sdk::Calibrate;
const I1PRO3_TriggerMeasurementFunc I1PRO3_TriggerMeasurement = &Sdk::TriggerMeasurement;
const I1PRO3_GetTriStimulusFunc I1PRO3_GetTriStimulus = &Sdk::GetTriStimulus;
const I1PRO3_GetGlobalOptionFunc I1PRO3_GetGlobalOption = &Sdk::GetGlobalOption;
const I1PRO3_SetGlobalOptionFunc I1PRO3_SetGlobalOption = &Sdk::SetGlobalOption;
const I1PRO3_GetDevicesFunc I1PRO3_GetDevices = &Sdk::GetDevices;
const I1PRO3_CloseDeviceFunc I1PRO3_CloseDevice = &Sdk::CloseDevice;
const I1PRO3_OpenDeviceFunc I1PRO3_OpenDevice = &Sdk::OpenDevice;
const I1PRO3_GetConnectionStatusFunc I1PRO3_GetConnectionStatus = &Sdk::GetConnectionStatus;
const I1PRO3_GetNumberOfAvailableSamplesFunc I1PRO3_GetNumberOfAvailableSamples =
    &Sdk::GetNumberOfAvailableSamples;
const I1PRO3_GetSpectrumFunc I1PRO3_GetSpectrum = &Sdk::GetSpectrum;
const I1PRO3_GetDensitiesFunc I1PRO3_GetDensities = &Sdk::GetDensities;
const I1PRO3_GetDensityFunc I1PRO3_GetDensity = &Sdk::GetDensity;
const I1PRO3_SetSubstrateFunc I1PRO3_SetSubstrate = &Sdk::SetSubstrate;
const I1PRO3_RegisterDeviceEventHandlerFunc I1PRO3_RegisterDeviceEventHandler =
    &Sdk::RegisterDeviceEventHandler;

} // namespace SimulatedI1Pro3

} // namespace YenoCalibration
