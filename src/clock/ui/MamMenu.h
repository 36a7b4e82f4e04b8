#pragma once

class QMenu;
class QString;
class QWidget;

// The entries of the clock window's pop-up menu, in their order. A handler is
// given to an entry by its value, so a mistyped entry does not compile.
enum class ClockMenu {
    Reminders,
    Alma,
    Almanac,
    Rahix,
    Editor,
    Kansix,
    Conversions,
    Orbisto,
    Raderiv3,
    EggTimer,
    Settings,
    Backup,
    TimeCheck,
    ReminderList,
    Help,
    Update,
    OnTop,
    About,
    Close,
};

// The pop-up menu in its order, every entry named and disabled; an entry is
// enabled when a handler is given to it.
QMenu* BuildClockMenu(QWidget* parent);
// The object name of an entry's action ("Rahix1").
QString ClockMenuName(ClockMenu entry);
