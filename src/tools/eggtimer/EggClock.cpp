/*
 * Reads the steady clock and sleeps in steps of at most 50 ms, asking `stop` before each one. An
 * empty `stop` means the wait cannot be cut short, and a span of zero or less sleeps not at all.
 */
#include "tools/eggtimer/EggClock.h"

#include <thread>

EggClock::Duration SteadyEggClock::now() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

bool SteadyEggClock::sleepFor(Duration span, const std::function<bool()>& stop)
{
    // Short steps, so that a window being closed is noticed at once.
    constexpr Duration kStep(50);
    const auto end = std::chrono::steady_clock::now() + span;
    while (true) {
        if (stop && stop())
            return false;
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= Duration::zero())
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kStep));
    }
}
