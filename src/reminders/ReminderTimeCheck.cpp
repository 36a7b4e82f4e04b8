#include "reminders/AlarmDriver.h"

#include "tools/timecheck/TimeForm.h"

// The one place where the reminder engine reaches the internet time check:
// the window is made when needed but not shown.
bool ReminderSyncClock() { return TimeForm()->SyncClock(); }
