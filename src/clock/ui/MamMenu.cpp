#include "clock/ui/MamMenu.h"

#include <QAction>
#include <QMenu>

namespace {
// An empty name is a separator.
struct MenuEntry {
    const char16_t* caption;
    const char* name;
};
const MenuEntry kMenu[] = {
    {u"&Muistutukset", "Muistutukset1"},
    {u"A&lma", "Alma1"},
    {u"&Almanakka", "Almanakka1"},
    {u"R&ahix", "Rahix1"},
    {u"E&ditori", "Editori1"},
    {u"&Kansix", "Kansix1"},
    {u"&Konversiot", "Konversiot1"},
    {u"Orbi&sto", "Orbisto1"},
    {u"Rade&riv3", "Raderiv31"},
    {u"Mu&nakello", "Munakello1"},
    {nullptr, nullptr},
    {u"As&etukset", "Asetukset1"},
    {nullptr, nullptr},
    {u"Varmuusko&pio", "Varmuuskopio1"},
    {u"Tark&ista aika", "Tarkistaaika1"},
    {u"M&uistutuslista", "Muistutuslista1"},
    {nullptr, nullptr},
    {u"O&hjeet", "Ohjeet1"},
    {u"Päivit&ys", "Paivitys1"},
    {u"P&äällimmäisenä", "OnTop1"},
    {u"Tieto&ja", "Tietoja1"},
    {u"Sul&je", "Sulje1"},
};
} // namespace

QMenu* BuildClockMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry& e : kMenu) {
        if (!e.caption) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf16(e.caption));
        a->setObjectName(QLatin1String(e.name));
        a->setEnabled(false);
    }
    return menu;
}
