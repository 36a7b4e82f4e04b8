#pragma once

class QDateEdit;

// Lets a d.M.yyyy date field take a whole date typed in one go, "17.12.2026"
// or "17122026": the first digit after the field is entered or clicked
// starts at the day, and a dot typed after a section that was already full
// is the separator the user meant, not a step over the next section.
void TakeTypedDates(QDateEdit* field);
