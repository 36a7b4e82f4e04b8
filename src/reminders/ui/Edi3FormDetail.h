#pragma once

// Names the reminder editor's files share; not for other windows.

#include <QString>

namespace edi3 {
inline const QString kMamSection = QStringLiteral("MamForm");
inline const QString kSection = QStringLiteral("Edi3Form");
inline constexpr QChar kWholeDay(0x00A4);

// The categories of the "&Valitse  muistutus" menu, in CategoryWords() order.
enum Category { Birthday, NameDay, Wedding, Appointment, Meeting, Task, Outing };
} // namespace edi3
