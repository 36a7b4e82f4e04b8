#pragma once

#include <QString>

#include <functional>

// What the sky windows need from windows that live elsewhere (the clock
// window, the notification window, the daily sky view). The main program
// installs the links; a link that is not installed does nothing.
struct ClockWindowLink {
    std::function<int()> expandedHeight;        // height with the calendar or memo open
    std::function<void(int)> setExpandedHeight; // remembered, not written
    std::function<void(bool)> setUtc;           // digital clock in UT, "UT" label, time refreshed
    std::function<void(bool memo, bool calendar)> setScrollBars;
    std::function<void(bool)> setSettingsView; // the daily sky view's "Asetusnäyttö"
};
void SetClockWindowLink(ClockWindowLink link);
const ClockWindowLink& ClockLink();

// Short notes for the notification window; without a sink they go to the
// timed message window.
void SetSkyNoticeSink(std::function<void(const QString&)> sink);
void PostSkyNotice(const QString& text);
