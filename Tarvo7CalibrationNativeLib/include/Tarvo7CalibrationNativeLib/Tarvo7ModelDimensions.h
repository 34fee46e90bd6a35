#pragma once

namespace Tarvo7CalibrationNativeLib {

// Dimensions of the printer model and the numbering of its measured rows.
//
// Wave and dot combine into a slot: slots 0..2 are wave 0 with dots 0..2,
// slots 3..5 wave 4 with dots 0..2. A measured row is one (head, slot,
// nozzle); slot 2 is estimated rather than measured and slot 4 is never
// filled. Head 2 is the reference of the head correction.
struct Tarvo7ModelDimensions
{
    static constexpr int HeadCount = 3;
    static constexpr int SlotCount = 6;
    static constexpr int NozzleCount = 12;
    static constexpr int ToneLevelCount = 7;
    static constexpr int ToneCount = 256;
    static constexpr int BandCount = 36;
    static constexpr int MeasuredRowCount = HeadCount * SlotCount * NozzleCount; // 216
    static constexpr int BaseRowCount = 60;
    static constexpr int CidRangeCount = 72;

    static constexpr int Slot(int wave, int dot) { return dot + (wave == 4 ? 3 : 0); }

    static constexpr int MeasuredRow(int head, int wave, int dot, int nozzle)
    {
        return nozzle + NozzleCount * (Slot(wave, dot) + SlotCount * head);
    }
};

} // namespace Tarvo7CalibrationNativeLib
