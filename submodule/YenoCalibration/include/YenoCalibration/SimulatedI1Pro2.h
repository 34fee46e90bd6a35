// The simulated i1Pro 2: the seventeen functions that take the place of the
// vendor library's in the binding's table when the host asks for no hardware.
// The instrument replays the data files named in settings.ini, attaches and
// detaches on the right mouse button and presses its button on the
// down-arrow key (GetKeyState).
#pragma once

#include "YenoCalibration/EyeOnePro2API.h"

namespace YenoCalibration::SimulatedI1Pro2 {

extern const I1_GetOptionFunc I1_GetOption;
extern const I1_SetOptionFunc I1_SetOption;
extern const I1_CalibrateFunc I1_Calibrate;
extern const I1_TriggerMeasurementFunc I1_TriggerMeasurement;
extern const I1_GetTriStimulusFunc I1_GetTriStimulus;
extern const I1_GetGlobalOptionFunc I1_GetGlobalOption;
extern const I1_SetGlobalOptionFunc I1_SetGlobalOption;
extern const I1_GetDevicesFunc I1_GetDevices;
extern const I1_CloseDeviceFunc I1_CloseDevice;
extern const I1_OpenDeviceFunc I1_OpenDevice;
extern const I1_GetConnectionStatusFunc I1_GetConnectionStatus;
extern const I1_GetNumberOfAvailableSamplesFunc I1_GetNumberOfAvailableSamples;
extern const I1_GetSpectrumFunc I1_GetSpectrum;
extern const I1_GetDensitiesFunc I1_GetDensities;
extern const I1_GetDensityFunc I1_GetDensity;
extern const I1_SetSubstrateFunc I1_SetSubstrate;
extern const I1_RegisterDeviceEventHandlerFunc I1_RegisterDeviceEventHandler;

} // namespace YenoCalibration::SimulatedI1Pro2
