/*
 * Registers the euro and the currencies tied to it as one family of a unit registry, and shares
 * one such family across the program by counting its users. Fixed rates are copied at
 * registration, while the three variable rates are read at each conversion. AcquireEuroFamily()
 * and ReleaseEuroFamily() must be called in pairs.
 */
#include "converter/EuroConversions.h"

#include <cmath>
#include <mutex>

// Euros per unit, the inverse of the table below: 100 dollars make 113.69 euros.
EuroRate gUsDollarRate{1.1369, -2};
EuroRate gBritishPoundRate{1.6462, -2};
EuroRate gJapaneseYenRate{0.0102, -2};

namespace {

struct FixedRate {
    const char* description;
    double unitsPerEuro;
    // The power of ten to round to: -2 keeps two decimals, 0 gives whole units.
    std::int8_t digit;
};

// The irrevocable euro conversion rates, units per euro, in registration order.
constexpr FixedRate kFixedRates[] = {
    {"EUEuro", 1, -2},
    {"BelgianFrancs", 40.3399, 0},
    {"GermanMarks", 1.95583, -2},
    {"GreekDrachmas", 340.75, 0},
    {"SpanishPesetas", 166.386, 0},
    {"FrenchFrancs", 6.55957, -2},
    {"IrishPounds", 0.787564, -2},
    {"ItalianLire", 1936.27, 0},
    {"LuxembourgFrancs", 40.3399, -2},
    {"DutchGuilders", 2.20371, -2},
    {"AustrianSchillings", 13.7603, -2},
    {"PortugueseEscudos", 200.482, -2},
    {"FinnishMarks", 5.94573, 0},
};

// Guards the two variables below; gEuroFamily is meaningful only while gEuroUsers is above 0.
std::mutex gEuroMutex;
int gEuroUsers = 0;
FamilyId gEuroFamily = 0;

} // namespace

// With digit -2, 59.4573 becomes 5946 / 100 = 59.46; with digit 2, 1250 becomes 13 * 100 = 1300.
double RoundAtDigit(double x, int digit)
{
    // An exact power of ten on the side that needs it: 10^-2 has no exact
    // binary form, 100 has.
    double scale = 1;
    for (int i = 0; i < (digit < 0 ? -digit : digit); ++i)
        scale *= 10;
    // Half added, then truncated toward zero: a negative amount is not the
    // mirror of its positive (-1.7 gives -1, 1.7 gives 2); callers rely on it.
    const double units = digit < 0 ? std::trunc(x * scale + 0.5) / scale : std::trunc(x / scale + 0.5) * scale;
    return units + 0.0; // + 0.0: no negative zero
}

TypeId RegisterEuroType(UnitRegistry& registry, FamilyId euro, const std::string& description, double unitsPerEuro,
                        std::int8_t digit)
{
    return registry.registerType(euro, std::make_unique<TConvTypeEuroFactor>(description, unitsPerEuro, digit));
}

TypeId RegisterRateType(UnitRegistry& registry, FamilyId euro, const std::string& description, const EuroRate& rate)
{
    // Kept as a pointer so that a changed rate counts at once. The rate object must outlive the
    // type, and its value must not be 0, as it is a divisor. Only the way from euros rounds: 100
    // euros give 87.96 dollars.
    const EuroRate* r = &rate;
    return registry.registerType(
        euro, description, [r](double units) { return units * r->eurosPerUnit; },
        [r](double euros) { return RoundAtDigit(euros / r->eurosPerUnit, r->digit); });
}

FamilyId RegisterEuroFamily(UnitRegistry& registry)
{
    const FamilyId euro = registry.registerFamily("Euro");
    try {
        for (const FixedRate& rate : kFixedRates)
            RegisterEuroType(registry, euro, rate.description, rate.unitsPerEuro, rate.digit);
        RegisterRateType(registry, euro, "USDollars", gUsDollarRate);
        RegisterRateType(registry, euro, "BritishPounds", gBritishPoundRate);
        RegisterRateType(registry, euro, "JapaneseYens", gJapaneseYenRate);
    } catch (...) {
        // Removes the half-filled family before the error goes on to the caller.
        registry.unregisterFamily(euro);
        throw;
    }
    return euro;
}

FamilyId AcquireEuroFamily()
{
    std::lock_guard lock(gEuroMutex);
    if (gEuroUsers == 0)
        gEuroFamily = RegisterEuroFamily(ProgramRegistry());
    // Counted after registration, so if that throws the count stays 0 and the next call tries
    // again.
    ++gEuroUsers;
    return gEuroFamily;
}

void ReleaseEuroFamily()
{
    std::lock_guard lock(gEuroMutex);
    // A release without a matching acquire changes nothing, so the count cannot go negative.
    if (gEuroUsers == 0)
        return;
    if (--gEuroUsers == 0) {
        ProgramRegistry().unregisterFamily(gEuroFamily);
        gEuroFamily = 0;
    }
}
