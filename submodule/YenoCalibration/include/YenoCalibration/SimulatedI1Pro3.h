// The simulated i1Pro 3: the seventeen functions that take the place of the
// vendor library's in the binding's table when the host asks for no hardware.
// The instrument replays the data files named in settings.ini, attaches and
// detaches on the right mouse button and presses its button on the
// down-arrow key (GetKeyState).
#pragma once

#include "YenoCalibration/EyeOnePro3API.h"

namespace YenoCalibration::SimulatedI1Pro3 {

extern const I1PRO3_GetOptionFunc I1PRO3_GetOption;
extern const I1PRO3_SetOptionFunc I1PRO3_SetOption;
extern const I1PRO3_CalibrateFunc I1PRO3_Calibrate;
extern const I1PRO3_TriggerMeasurementFunc I1PRO3_TriggerMeasurement;
extern const I1PRO3_GetTriStimulusFunc I1PRO3_GetTriStimulus;
extern const I1PRO3_GetGlobalOptionFunc I1PRO3_GetGlobalOption;
extern const I1PRO3_SetGlobalOptionFunc I1PRO3_SetGlobalOption;
extern const I1PRO3_GetDevicesFunc I1PRO3_GetDevices;
extern const I1PRO3_CloseDeviceFunc I1PRO3_CloseDevice;
extern const I1PRO3_OpenDeviceFunc I1PRO3_OpenDevice;
extern const I1PRO3_GetConnectionStatusFunc I1PRO3_GetConnectionStatus;
extern const I1PRO3_GetNumberOfAvailableSamplesFunc I1PRO3_GetNumberOfAvailableSamples;
extern const I1PRO3_GetSpectrumFunc I1PRO3_GetSpectrum;
extern const I1PRO3_GetDensitiesFunc I1PRO3_GetDensities;
extern const I1PRO3_GetDensityFunc I1PRO3_GetDensity;
extern const I1PRO3_SetSubstrateFunc I1PRO3_SetSubstrate;
extern const I1PRO3_RegisterDeviceEventHandlerFunc I1PRO3_RegisterDeviceEventHandler;

} // namespace YenoCalibration::SimulatedI1Pro3
