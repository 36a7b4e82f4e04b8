#pragma once

#include "converter/UnitRegistry.h"

#include <cstdint>

// The euro family: the euro, the former euro-area currencies at their fixed
// conversion rates and three floating currencies at built-in rates. Common
// unit: the euro. Every conversion rounds once, in the target currency.

// trunc(x / 10^d + 0.5) x 10^d: x rounded at the decimal digit d (-2: cents,
// 0: whole units), halves upward for positive values; the truncation goes
// toward zero, so -1.7 at digit 0 gives -1 and -1.2 gives 0.
double RoundAtDigit(double x, int digit);

// A currency with a fixed number of units per euro.
class TConvTypeEuroFactor : public FactorType {
public:
    TConvTypeEuroFactor(std::string description, double unitsPerEuro, std::int8_t digit)
        : FactorType(std::move(description), unitsPerEuro), m_digit(digit)
    {}
    std::int8_t digit() const { return m_digit; }
    double toCommon(double value) const override { return value / factor(); }
    double fromCommon(double value) const override { return RoundAtDigit(value * factor(), m_digit); }

private:
    std::int8_t m_digit;
};

// A floating rate, euros per unit, with its rounding digit. The rates are
// program-wide and read at every conversion.
struct EuroRate {
    double eurosPerUnit;
    std::int8_t digit;
};
extern EuroRate gUsDollarRate;
extern EuroRate gBritishPoundRate;
extern EuroRate gJapaneseYenRate;

TypeId RegisterEuroType(UnitRegistry& registry, FamilyId euro, const std::string& description, double unitsPerEuro,
                        std::int8_t digit);
TypeId RegisterRateType(UnitRegistry& registry, FamilyId euro, const std::string& description, const EuroRate& rate);

// Registers "Euro" with its sixteen currencies in the given registry. When a
// currency is refused, the half-made family is removed and the error raised.
FamilyId RegisterEuroFamily(UnitRegistry& registry);

// Program-wide registration in ProgramRegistry(), counted: the first call
// registers, the matching last release unregisters.
FamilyId AcquireEuroFamily();
void ReleaseEuroFamily();
