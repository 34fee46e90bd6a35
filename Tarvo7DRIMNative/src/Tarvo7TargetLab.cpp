#include "Tarvo7TargetLab.h"

#include "CalibrationNativeLib/ReflectionRateData.h"

namespace Tarvo7DRIMNative {

// The formatter leaves the tables below as they are laid out, nozzle by nozzle.
// clang-format off
// Wave 0, dot 0.
const TargetLabTable kTargetLabWave0Dot0 = {{
    // nozzle 0: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {93.9f, 4.05f, -0.7f}, {92.4f, 8.28f, -2.8f}, {90.6f, 12.3f, -4.4f},
    {89.0f, 16.2f, -5.8f}, {87.4f, 19.8f, -7.2f}, {85.9f, 23.1f, -8.3f},
    // nozzle 1: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {89.4f, -8.7f, -9.2f}, {83.9f, -15.0f, -18.0f}, {79.3f, -20.0f, -24.0f},
    {75.5f, -23.0f, -29.0f}, {72.2f, -25.0f, -34.0f}, {69.2f, -27.0f, -38.0f},
    // nozzle 2: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {94.5f, -0.9f, 1.68f}, {92.9f, -0.9f, 2.11f}, {91.3f, -0.8f, 2.59f},
    {89.7f, -0.9f, 2.95f}, {88.2f, -0.8f, 3.35f}, {86.7f, -0.8f, 3.65f},
    // nozzle 3: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {91.3f, 4.21f, -5.1f}, {86.9f, 8.66f, -11.0f}, {83.0f, 12.4f, -15.0f},
    {79.4f, 15.6f, -20.0f}, {76.1f, 18.4f, -23.0f}, {73.1f, 20.8f, -27.0f},
    // nozzle 4: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {88.1f, -0.8f, 2.15f}, {81.4f, -0.8f, 2.82f}, {75.6f, -0.8f, 3.28f},
    {70.4f, -0.7f, 3.59f}, {66.0f, -0.8f, 3.75f}, {61.8f, -0.7f, 3.95f},
    // nozzle 5: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {85.2f, -0.3f, 2.1f}, {76.0f, 0.21f, 2.91f}, {68.8f, 0.51f, 3.38f},
    {62.6f, 0.72f, 3.63f}, {57.9f, 0.92f, 3.87f}, {53.2f, 0.99f, 3.88f},
    // nozzle 6: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {91.8f, 8.78f, 8.49f}, {88.3f, 16.4f, 14.8f}, {85.6f, 22.5f, 20.4f},
    {83.3f, 27.5f, 25.4f}, {81.3f, 31.9f, 30.0f}, {79.7f, 35.5f, 34.1f},
    // nozzle 7: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {94.6f, -6.6f, 1.77f}, {93.7f, -12.0f, 2.88f}, {92.6f, -16.0f, 3.78f},
    {91.6f, -20.0f, 4.71f}, {90.7f, -24.0f, 5.62f}, {89.8f, -27.0f, 6.54f},
    // nozzle 8: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {91.6f, -0.9f, 2.23f}, {87.5f, -0.9f, 2.93f}, {83.8f, -0.8f, 3.54f},
    {80.3f, -0.8f, 3.89f}, {76.8f, -0.7f, 4.41f}, {74.3f, -0.7f, 4.59f},
    // nozzle 9: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {95.7f, -4.6f, 18.2f}, {95.3f, -6.7f, 31.1f}, {94.5f, -8.2f, 41.2f},
    {94.7f, -8.9f, 50.4f}, {94.5f, -9.4f, 57.6f}, {94.3f, -9.7f, 63.7f},
    // nozzle 10: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {90.2f, 11.9f, -3.2f}, {85.3f, 22.2f, -6.4f}, {81.1f, 30.5f, -8.2f},
    {77.9f, 37.7f, -9.8f}, {75.0f, 43.2f, -10.0f}, {72.5f, 47.8f, -11.0f},
    // nozzle 11: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {93.2f, -5.6f, -3.7f}, {90.6f, -9.7f, -7.9f}, {88.2f, -13.0f, -12.0f},
    {86.0f, -17.0f, -15.0f}, {83.9f, -19.0f, -18.0f}, {82.3f, -22.0f, -21.0f},
}};

// Wave 0, dots 1 and 2.
const TargetLabTable kTargetLabWave0Dot12 = {{
    // nozzle 0: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {89.1f, 15.2f, -5.1f}, {83.7f, 27.4f, -9.9f}, {79.5f, 37.4f, -13.0f},
    {75.8f, 45.1f, -14.0f}, {72.9f, 51.2f, -15.0f}, {70.5f, 56.0f, -15.0f},
    // nozzle 1: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {78.0f, -17.0f, -25.0f}, {66.6f, -25.0f, -40.0f}, {59.2f, -25.0f, -48.0f},
    {53.9f, -23.0f, -53.0f}, {49.9f, -20.0f, -56.0f}, {46.8f, -17.0f, -57.0f},
    // nozzle 2: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {89.9f, -0.8f, 2.63f}, {84.3f, -0.8f, 3.84f}, {79.1f, -0.7f, 4.61f},
    {74.5f, -0.6f, 5.28f}, {70.3f, -0.6f, 5.57f}, {66.5f, -0.5f, 5.95f},
    // nozzle 3: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {80.9f, 13.1f, -17.0f}, {69.6f, 22.5f, -30.0f}, {61.2f, 28.4f, -38.0f},
    {54.4f, 32.5f, -44.0f}, {49.3f, 34.9f, -47.0f}, {45.3f, 36.2f, -50.0f},
    // nozzle 4: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {73.5f, -0.7f, 2.53f}, {58.1f, -0.7f, 3.23f}, {47.6f, -0.7f, 3.12f},
    {40.1f, -0.6f, 2.83f}, {34.9f, -0.6f, 2.24f}, {31.2f, -0.5f, 1.92f},
    // nozzle 5: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {67.3f, 0.27f, 2.37f}, {48.3f, 0.92f, 3.24f}, {36.1f, 1.19f, 3.57f},
    {27.6f, 1.29f, 3.49f}, {22.3f, 1.36f, 3.4f}, {19.3f, 1.19f, 2.83f},
    // nozzle 6: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {84.7f, 24.1f, 21.3f}, {78.0f, 38.4f, 36.7f}, {74.1f, 46.8f, 47.7f},
    {71.4f, 51.9f, 55.3f}, {69.6f, 55.5f, 60.8f}, {68.1f, 58.1f, 64.8f},
    // nozzle 7: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {91.6f, -19.0f, 4.47f}, {88.3f, -32.0f, 8.04f}, {85.5f, -41.0f, 11.1f},
    {82.9f, -49.0f, 13.8f}, {80.8f, -55.0f, 16.1f}, {78.8f, -60.0f, 18.0f},
    // nozzle 8: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {81.3f, -0.8f, 3.45f}, {69.9f, -0.8f, 4.58f}, {61.1f, -0.7f, 4.99f},
    {54.1f, -0.7f, 4.92f}, {48.4f, -0.6f, 4.76f}, {44.3f, -0.7f, 4.66f},
    // nozzle 9: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {94.6f, -8.0f, 43.8f}, {94.0f, -9.5f, 69.7f}, {93.2f, -9.5f, 83.7f},
    {93.1f, -8.7f, 92.2f}, {92.7f, -7.9f, 96.9f}, {92.5f, -7.0f, 99.5f},
    // nozzle 10: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {79.9f, 32.2f, -7.7f}, {69.8f, 51.6f, -9.7f}, {63.4f, 62.1f, -8.2f},
    {59.6f, 67.2f, -5.0f}, {56.5f, 70.3f, -1.8f}, {54.3f, 71.7f, 1.48f},
    // nozzle 11: paper, then levels 1 to 6
    {96.3f, -0.9f, 1.19f},
    {86.5f, -15.0f, -14.0f}, {79.6f, -24.0f, -25.0f}, {74.3f, -29.0f, -32.0f},
    {70.1f, -32.0f, -38.0f}, {66.5f, -34.0f, -43.0f}, {64.0f, -34.0f, -46.0f},
}};

// Wave 4, dot 0.
const TargetLabTable kTargetLabWave4Dot0 = {{
    // nozzle 0: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {88.4f, 16.6f, -5.6f}, {83.2f, 28.8f, -10.0f}, {78.8f, 38.4f, -13.0f},
    {75.0f, 46.7f, -14.0f}, {71.8f, 53.1f, -15.0f}, {69.2f, 58.1f, -15.0f},
    // nozzle 1: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {75.6f, -22.0f, -29.0f}, {65.1f, -27.0f, -42.0f}, {58.3f, -26.0f, -49.0f},
    {52.9f, -23.0f, -53.0f}, {49.0f, -18.0f, -55.0f}, {45.7f, -14.0f, -57.0f},
    // nozzle 2: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {89.5f, -0.8f, 2.88f}, {83.7f, -0.9f, 4.0f}, {78.4f, -0.6f, 4.84f},
    {73.2f, -0.6f, 5.45f}, {68.4f, -0.5f, 5.72f}, {64.3f, -0.5f, 6.04f},
    // nozzle 3: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {79.3f, 15.4f, -20.0f}, {68.4f, 23.9f, -31.0f}, {60.1f, 29.1f, -39.0f},
    {53.2f, 32.6f, -45.0f}, {47.9f, 34.7f, -48.0f}, {43.6f, 35.6f, -50.0f},
    // nozzle 4: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {70.2f, -0.6f, 3.46f}, {55.7f, -0.7f, 3.83f}, {46.0f, -0.6f, 3.41f},
    {38.9f, -0.5f, 2.89f}, {33.9f, -0.5f, 2.08f}, {30.6f, -0.2f, 1.86f},
    // nozzle 5: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {61.9f, 0.7f, 3.68f}, {44.6f, 1.33f, 4.56f}, {33.8f, 1.51f, 4.53f},
    {25.8f, 1.54f, 4.22f}, {21.2f, 1.67f, 4.08f}, {18.1f, 1.29f, 3.06f},
    // nozzle 6: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {83.0f, 27.9f, 25.9f}, {76.9f, 40.9f, 40.8f}, {73.3f, 48.5f, 51.0f},
    {70.6f, 53.2f, 57.7f}, {68.8f, 56.6f, 62.4f}, {67.3f, 58.9f, 65.5f},
    // nozzle 7: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {91.3f, -20.0f, 4.61f}, {88.1f, -33.0f, 8.35f}, {85.1f, -42.0f, 11.6f},
    {82.4f, -51.0f, 14.6f}, {79.9f, -56.0f, 17.2f}, {77.6f, -62.0f, 19.2f},
    // nozzle 8: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {80.0f, -0.8f, 4.06f}, {68.8f, -0.9f, 4.99f}, {60.0f, -0.7f, 5.23f},
    {52.7f, -0.7f, 5.02f}, {46.6f, -0.6f, 4.76f}, {42.1f, -0.6f, 4.3f},
    // nozzle 9: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {94.5f, -9.3f, 52.3f}, {93.8f, -10.0f, 75.7f}, {93.1f, -9.6f, 87.4f},
    {92.9f, -8.4f, 94.9f}, {92.5f, -7.4f, 98.5f}, {92.3f, -6.3f, 101.0f},
    // nozzle 10: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {77.7f, 37.6f, -9.8f}, {68.5f, 54.7f, -11.0f}, {62.6f, 63.6f, -8.3f},
    {58.8f, 68.2f, -4.9f}, {56.0f, 70.2f, -0.7f}, {53.6f, 71.7f, 2.59f},
    // nozzle 11: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {85.9f, -16.0f, -15.0f}, {79.0f, -25.0f, -26.0f}, {73.8f, -30.0f, -33.0f},
    {69.3f, -33.0f, -39.0f}, {65.5f, -34.0f, -44.0f}, {62.5f, -33.0f, -48.0f},
}};

// Wave 4, dots 1 and 2.
const TargetLabTable kTargetLabWave4Dot12 = {{
    // nozzle 0: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {84.1f, 26.4f, -9.0f}, {77.0f, 42.2f, -14.0f}, {72.0f, 52.5f, -15.0f},
    {68.0f, 59.8f, -15.0f}, {65.0f, 64.8f, -13.0f}, {62.7f, 67.9f, -12.0f},
    // nozzle 1: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {67.7f, -25.0f, -39.0f}, {55.8f, -24.0f, -51.0f}, {49.0f, -19.0f, -56.0f},
    {44.0f, -13.0f, -57.0f}, {40.3f, -6.9f, -57.0f}, {37.2f, -3.0f, -57.0f},
    // nozzle 2: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {85.1f, -0.7f, 3.83f}, {76.2f, -0.8f, 4.96f}, {69.0f, -0.5f, 5.67f},
    {62.5f, -0.5f, 5.95f}, {57.0f, -0.4f, 5.92f}, {52.4f, -0.4f, 5.99f},
    // nozzle 3: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {71.0f, 21.5f, -29.0f}, {57.1f, 30.6f, -41.0f}, {48.3f, 34.5f, -47.0f},
    {41.6f, 36.3f, -50.0f}, {37.0f, 36.4f, -50.0f}, {33.6f, 35.8f, -50.0f},
    // nozzle 4: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {59.1f, -0.7f, 3.44f}, {42.6f, -0.6f, 3.08f}, {34.1f, -0.5f, 2.04f},
    {28.9f, -0.3f, 1.38f}, {25.8f, -0.1f, 0.68f}, {24.2f, 0.23f, 0.6f},
    // nozzle 5: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {48.9f, 0.96f, 3.52f}, {30.0f, 1.39f, 3.94f}, {21.2f, 1.36f, 3.37f},
    {17.0f, 1.19f, 2.69f}, {15.0f, 1.08f, 2.19f}, {14.0f, 0.8f, 1.49f},
    // nozzle 6: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {78.3f, 37.8f, 36.5f}, {72.1f, 50.6f, 53.7f}, {68.9f, 56.4f, 62.2f},
    {66.6f, 59.9f, 66.8f}, {64.9f, 62.3f, 69.4f}, {63.4f, 64.0f, 70.8f},
    // nozzle 7: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {88.6f, -31.0f, 7.49f}, {83.8f, -47.0f, 12.9f}, {79.9f, -56.0f, 16.9f},
    {76.4f, -64.0f, 20.0f}, {73.4f, -68.0f, 22.1f}, {70.7f, -71.0f, 23.3f},
    // nozzle 8: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {71.1f, -0.7f, 4.63f}, {56.7f, -0.7f, 5.03f}, {47.2f, -0.6f, 4.67f},
    {40.1f, -0.6f, 3.98f}, {34.7f, -0.5f, 3.33f}, {31.4f, -0.6f, 3.03f},
    // nozzle 9: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {93.9f, -9.8f, 68.2f}, {93.1f, -8.8f, 90.1f}, {92.4f, -7.5f, 97.7f},
    {92.2f, -5.9f, 101.0f}, {91.7f, -4.7f, 103.0f}, {91.5f, -3.6f, 105.0f},
    // nozzle 10: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {70.3f, 50.8f, -10.0f}, {60.6f, 66.0f, -6.4f}, {55.4f, 70.6f, -0.5f},
    {52.2f, 71.7f, 5.4f}, {49.7f, 71.5f, 10.4f}, {47.7f, 71.3f, 13.8f},
    // nozzle 11: paper, then levels 1 to 6
    {96.2f, -0.9f, 1.17f},
    {80.4f, -23.0f, -24.0f}, {71.6f, -31.0f, -36.0f}, {65.7f, -33.0f, -44.0f},
    {61.0f, -33.0f, -49.0f}, {57.1f, -31.0f, -53.0f}, {54.3f, -28.0f, -56.0f},
}};
// clang-format on

int TargetLabLevel(int duty)
{
    return CalibrationNativeLib::ReflectionRateData::LevelOfTone(duty);
}

const TargetLabTable* TargetLabTableOf(int wave, int dot)
{
    if (wave == 0) {
        return dot == 0 ? &kTargetLabWave0Dot0 : &kTargetLabWave0Dot12;
    }
    if (wave == 4) {
        return dot == 0 ? &kTargetLabWave4Dot0 : &kTargetLabWave4Dot12;
    }
    return nullptr;
}

} // namespace Tarvo7DRIMNative
