#pragma once

namespace Tarvo7CalibrationNativeLib {

// Dimensions of the printer model and the numbering of its measured rows.
//
// Wave and dot combine into a slot: slots 0..2 are wave 0 with dots 0..2,
// slots 3..5 wave 4 with dots 0..2. A measured row is one (head, slot,
// nozzle); slot 2 is estimated rather than measured and slot 4 is never
// filled. Head 2 is the reference of the head correction; heads 0 and 1 are
// corrected, and their head-correction records are numbered as their rows.
struct Tarvo7ModelDimensions
{
    static constexpr int HeadCount = 3;
    static constexpr int DotCount = 3;
    static constexpr int SlotCount = 6;
    static constexpr int NozzleCount = 12;
    static constexpr int ToneLevelCount = 7;
    static constexpr int ToneCount = 256;
    static constexpr int BandCount = 36;
    static constexpr int RowsPerHead = SlotCount * NozzleCount;      // 72
    static constexpr int MeasuredRowCount = HeadCount * RowsPerHead; // 216
    static constexpr int ReferenceHead = 2;
    static constexpr int CorrectedHeadCount = 2;
    static constexpr int HeadCorrectionRecordCount = CorrectedHeadCount * RowsPerHead; // 144
    static constexpr int BaseRowCount = 60;
    static constexpr int CidRangeCount = 72;

    static constexpr bool IsHead(int head) { return head >= 0 && head < HeadCount; }
    static constexpr bool IsCorrectedHead(int head)
    {
        return head >= 0 && head < CorrectedHeadCount;
    }
    static constexpr bool IsDot(int dot) { return dot >= 0 && dot < DotCount; }
    static constexpr bool IsSlot(int slot) { return slot >= 0 && slot < SlotCount; }
    static constexpr bool IsNozzle(int nozzle) { return nozzle >= 0 && nozzle < NozzleCount; }

    static constexpr int Slot(int wave, int dot) { return dot + (wave == 4 ? 3 : 0); }

    static constexpr int RowOfSlot(int head, int slot, int nozzle)
    {
        return nozzle + NozzleCount * (slot + SlotCount * head);
    }

    static constexpr int MeasuredRow(int head, int wave, int dot, int nozzle)
    {
        return RowOfSlot(head, Slot(wave, dot), nozzle);
    }
};

} // namespace Tarvo7CalibrationNativeLib
