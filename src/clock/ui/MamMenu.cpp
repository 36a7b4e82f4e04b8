/*
 * Builds the clock window's pop-up menu from one table that holds the caption, object name and
 * separator of each entry. The enum value doubles as the row index, and a compile-time check ties
 * table and enum together. The object names set here are what TMamForm later searches by to find
 * an action.
 */
#include "clock/ui/MamMenu.h"

#include <QAction>
#include <QMenu>

#include <iterator>

namespace {
struct MenuEntry {
    ClockMenu entry;
    // UTF-16 because of letters such as ä; the & marks the shortcut letter.
    const char16_t* caption;
    const char* name;
    bool separatorBefore = false;
};
// In the order of the enum; the check below keeps the two together.
constexpr MenuEntry kMenu[] = {
    {ClockMenu::Reminders, u"&Muistutukset", "Muistutukset1"},
    {ClockMenu::Alma, u"A&lma", "Alma1"},
    {ClockMenu::Almanac, u"&Almanakka", "Almanakka1"},
    {ClockMenu::Rahix, u"R&ahix", "Rahix1"},
    {ClockMenu::Editor, u"E&ditori", "Editori1"},
    {ClockMenu::Kansix, u"&Kansix", "Kansix1"},
    {ClockMenu::Conversions, u"&Konversiot", "Konversiot1"},
    {ClockMenu::Orbisto, u"Orbi&sto", "Orbisto1"},
    {ClockMenu::Raderiv3, u"Rade&riv3", "Raderiv31"},
    {ClockMenu::EggTimer, u"Mu&nakello", "Munakello1"},
    {ClockMenu::Settings, u"As&etukset", "Asetukset1", true},
    {ClockMenu::Backup, u"Varmuusko&pio", "Varmuuskopio1", true},
    {ClockMenu::TimeCheck, u"Tark&ista aika", "Tarkistaaika1"},
    {ClockMenu::ReminderList, u"M&uistutuslista", "Muistutuslista1"},
    {ClockMenu::Help, u"O&hjeet", "Ohjeet1", true},
    {ClockMenu::Update, u"Päivit&ys", "Paivitys1"},
    {ClockMenu::OnTop, u"P&äällimmäisenä", "OnTop1"},
    {ClockMenu::About, u"Tieto&ja", "Tietoja1"},
    {ClockMenu::Close, u"Sul&je", "Sulje1"},
};

// Row i must hold the entry with value i, and the row count must be Close plus one: Close is 18,
// so 19 rows. Close therefore has to stay the last entry of the enum.
constexpr bool InEnumOrder()
{
    for (int i = 0; i < int(std::size(kMenu)); ++i)
        if (int(kMenu[i].entry) != i)
            return false;
    return int(std::size(kMenu)) == int(ClockMenu::Close) + 1;
}
static_assert(InEnumOrder(), "the menu table follows ClockMenu, one row an entry");
} // namespace

// Plain indexing, valid because of the check above: Rahix is 3, and row 3 holds "Rahix1".
QString ClockMenuName(ClockMenu entry) { return QLatin1String(kMenu[int(entry)].name); }

QMenu* BuildClockMenu(QWidget* parent)
{
    // The parent owns the menu, and the menu owns its actions.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry& e : kMenu) {
        if (e.separatorBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(QString::fromUtf16(e.caption));
        a->setObjectName(QLatin1String(e.name));
        a->setEnabled(false);
    }
    return menu;
}
