#pragma once

#include <chrono>
#include <functional>

// The time the egg timer's alarm waits by. The program passes the steady
// clock; tests pass one they move on by hand.
class EggClock {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~EggClock() = default;
    // Milliseconds since some fixed moment; never goes back.
    virtual Duration now() const = 0;
    // Waits `span`; false when `stop` turned true first. Called from any thread.
    virtual bool sleepFor(Duration span, const std::function<bool()>& stop) = 0;
};

class SteadyEggClock final : public EggClock {
public:
    Duration now() const override;
    bool sleepFor(Duration span, const std::function<bool()>& stop) override;
};
