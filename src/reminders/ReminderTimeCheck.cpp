#include "reminders/AlarmDriver.h"

// The one place where the reminder engine reaches the internet time check.
// Until the time check window exists the correction counts as failed, which
// the engine reports as "Yhteyttä ei saatu".
bool ReminderSyncClock() { return false; }
