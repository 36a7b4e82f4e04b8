#pragma once

#include "app/ClockWiring.h"
#include "clock/ui/MamForm.h"
#include "core/ui/Form3.h"
#include "reminders/ui/CalForm.h"
#include "reminders/ui/MessForm.h"

// The windows the application hands the clock window, made after it as at start.
struct ClockPeers {
    explicit ClockPeers(TMamForm& form)
    {
        form.setHooks(ReminderWindowHooks(
            mess, [this] { return &cal; }, [this] { return &output; }, {}));
    }
    TMessForm mess;
    TCalForm cal;
    TForm3 output;
};
