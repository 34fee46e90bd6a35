#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "YenoCalibration/ChartInfo.h"

// FNV-1a (64 bit) over 32-bit words, little end first: the fingerprints the
// built-in tables are pinned with.
class Fingerprint
{
public:
    void Add(std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (word >> shift) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<std::uint32_t>(bits));
        Add(static_cast<std::uint32_t>(bits >> 32));
    }
    void Add(const YenoCalibration::ChartInfo::PatchInfo& patch)
    {
        for (std::int32_t field : {std::int32_t{patch.head}, std::int32_t{patch.wave},
                                   std::int32_t{patch.dot}, std::int32_t{patch.nozzle},
                                   std::int32_t{patch.ink}, patch.duty}) {
            Add(field);
        }
        Add(patch.reflectionRate);
        for (float value : patch.lab) {
            Add(value);
        }
    }
    template <class T>
    void AddAll(const T& values)
    {
        for (const auto& value : values) {
            Add(value);
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

template <class T>
std::uint64_t FingerprintOf(const T& values)
{
    Fingerprint fingerprint;
    fingerprint.AddAll(values);
    return fingerprint.Value();
}
