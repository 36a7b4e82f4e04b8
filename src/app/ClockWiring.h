#pragma once

// How the clock window reaches the reminder windows: the application's wiring,
// kept apart so that the clock window's tests wire it the same way.

#include "clock/ui/MamForm.h"
#include "reminders/ui/AlarmDriver.h"

#include <functional>

class TCalForm;
class TForm3;
class TMessForm;

// Alarms and notices go to the notification window, the day and week lists to
// the calendar list window, reports to the output window; those two are asked for
// when first needed.
ClockHooks ReminderWindowHooks(TMessForm& mess, std::function<TCalForm*()> cal, std::function<TForm3*()> output,
                               UiAlarmActions::SyncClock syncClock);
