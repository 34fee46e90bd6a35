#pragma once

#include <cstdint>
#include <vector>

#include "Simulation/Fnv1a.h"
#include "YenoCalibration/ChartInfo.h"

// The fingerprints the built-in tables are pinned with: the hash of every
// value, and of every field of a chart entry in order.
class Fingerprint : public Simulation::Fnv1a
{
public:
    using Fnv1a::Add;
    void Add(const YenoCalibration::ChartInfo::PatchInfo& patch)
    {
        for (std::int32_t field :
             {std::int32_t{patch.head}, std::int32_t{patch.wave}, std::int32_t{patch.dot},
              std::int32_t{patch.nozzle}, std::int32_t{patch.ink}, patch.duty}) {
            Add(field);
        }
        Add(patch.reflectionRate);
        for (float value : patch.lab) {
            Add(value);
        }
    }
    template <class T> void AddAll(const T& values)
    {
        for (const auto& value : values) {
            Add(value);
        }
    }
};

template <class T> std::uint64_t FingerprintOf(const T& values)
{
    Fingerprint fingerprint;
    fingerprint.AddAll(values);
    return fingerprint.Value();
}
