// What the two calibration programs tell a user about the model's results:
// the colour ID with its key, the head-correction table, and what a refusal
// of the calculation means for the printer. yeno-model-calibration and
// yeno-calibrate both show them, so they say the same things the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "YenoCommonNative/Exception.h"

namespace ModelReport {

// The colour ID and the head-correction table (in the printer's order).
struct ModelResult
{
    std::vector<std::uint8_t> cid;
    std::vector<std::uint8_t> headCorrection;
};

// The model's calculation as the colour-ID writing runs it, from the
// measured patches, the two sheets' spectra and the FID pair, with the
// model's built-in tables. A refusal leaves as the model's exception.
ModelResult
Calculate(std::vector<Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::PatchInfo>& patches,
          const Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::Sheets& sheets,
          std::pair<int, int> fid);

// What a refusal of the step in `function` means for the printer, in one
// sentence without its full stop.
const char* RefusalMeaning(const std::string& function);

// The lines that follow a refusal's message: the function, line and code
// that refused, and what that means.
std::string RefusalDetails(const YenoCommonNative::Exception& refusal);

// Whether the model's calculation refused, told from the function that
// threw: the calibration layers' own functions, which run before anything
// is sent to the printer's flash. The printer's factory commands, though
// written in the same layers, are the printer's side.
bool IsModelRefusal(const YenoCommonNative::Exception& refusal);

// The key of the colour-ID table: the rows' numbering, what 128 means and
// which rows are estimated or not computed.
extern const char* const CidKey;

// The label of the twelve values of one head and slot ("rows   0- 11 head 0
// slot 0 (wave 0 dot 0):"), the slot that is not computed marked so.
std::string CidRowLabel(int head, int slot);

// The colour ID as a table: a header of the nozzles, then a line per head
// and slot, its label and its twelve nozzles' values, each under its
// nozzle's number.
std::string CidTable(const std::vector<std::uint8_t>& cid);

// The whole head-correction table, one record a line in hexadecimal, with
// its key.
void PrintHeadCorrection(std::FILE* out, const std::vector<std::uint8_t>& table);

// A few lines that say what the head-correction table does: per corrected
// head and slot, how many nozzles' records change the head's tones and how
// far at the lowest tone; an all-zero record is the identity.
std::string HeadCorrectionSummary(const std::vector<std::uint8_t>& table);

} // namespace ModelReport
