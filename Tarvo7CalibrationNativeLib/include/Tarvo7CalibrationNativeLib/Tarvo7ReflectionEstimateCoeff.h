#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

// The model's reflection estimation coefficients: one pair (a, b) per
// nozzle and tone level, applied to a dot-1 row as (t * a + b) * value to
// estimate the dot-2 row (t from the head's FID value).
class Tarvo7ReflectionEstimateCoeff
{
public:
    using Coeff = std::pair<double, double>;
    using CoeffRow = std::array<Coeff, 7>;

    Tarvo7ReflectionEstimateCoeff();
    explicit Tarvo7ReflectionEstimateCoeff(const std::wstring& path);

    // Row n is pairs 7n .. 7n+6 of the raw list; the list must hold 84.
    static std::vector<CoeffRow> ArrangeCoeff(const std::vector<Coeff>& coeff);
    static std::vector<Coeff> DefaultCoeff();

    // The raw list stays available beside the arranged rows.
    const std::vector<Coeff>& RawCoeff() const { return coeff_; }
    const std::vector<CoeffRow>& ArrangedCoeff() const { return arrangedCoeff_; }

private:
    std::vector<Coeff> coeff_;
    std::vector<CoeffRow> arrangedCoeff_;
};
