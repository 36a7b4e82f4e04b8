/*
 * Builds the converter window and keeps its lists in step with the registry. Control runs one way:
 * showing the window fills the family tabs, the chosen tab fills the type list, and the chosen
 * type with the typed value gives the result lines. Each stage ends by calling the next directly,
 * since m_filling mutes the tab and list signals while they are being refilled.
 */
#include "converter/ui/Form1.h"

#include "converter/ui/UpDown.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int kUpDownMin = -32000;
constexpr int kUpDownMax = 32000;
constexpr int kStatusPanelWidth = 50;
} // namespace

// The registry is held by reference, as it can't be copied, so it must outlive the window.
TForm1::TForm1(const UnitRegistry& registry, QWidget* parent) : QMainWindow(parent), m_registry(registry)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Conversion Tester"));

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(0);

    // The tab strip and the page under it are one control: the page's lists
    // belong to whichever family is chosen.
    ConvFamilies = new QTabBar(central);
    ConvFamilies->setObjectName(QStringLiteral("ConvFamilies"));
    ConvFamilies->setExpanding(false);
    ConvFamilies->setDrawBase(false);
    outer->addWidget(ConvFamilies);
    auto* page = new QFrame(central);
    page->setObjectName(QStringLiteral("ConvFamiliesPage"));
    page->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(page, 1);

    auto* columns = new QHBoxLayout(page);
    ConvTypes = new QListWidget(page);
    ConvTypes->setObjectName(QStringLiteral("ConvTypes"));
    columns->addWidget(ConvTypes, 1);

    auto* right = new QVBoxLayout();
    auto* valueRow = new QHBoxLayout();
    valueRow->setSpacing(0);
    ConvValue = new QLineEdit(QStringLiteral("1"), page);
    ConvValue->setObjectName(QStringLiteral("ConvValue"));
    ConvValueIncDec = new TUpDown(ConvValue, kUpDownMin, kUpDownMax, 1, page);
    ConvValueIncDec->setObjectName(QStringLiteral("ConvValueIncDec"));
    ConvValueIncDec->setFixedHeight(ConvValue->sizeHint().height());
    valueRow->addWidget(ConvValue, 1);
    valueRow->addWidget(ConvValueIncDec);
    right->addLayout(valueRow);
    ConvResults = new QListWidget(page);
    ConvResults->setObjectName(QStringLiteral("ConvResults"));
    right->addWidget(ConvResults, 1);
    columns->addLayout(right, 2);
    setCentralWidget(central);

    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setFixedWidth(kStatusPanelWidth);
    statusBar()->addWidget(StatusPanel);

    // Filled on show; the design-time tab stands until then.
    ConvFamilies->addTab(QStringLiteral("Testing"));
    resize(560, 420);

    // Connected after the placeholder tab is added, so that tab sets off no refill during
    // construction.
    connect(ConvFamilies, &QTabBar::currentChanged, this, [this] {
        if (!m_filling)
            ConvFamiliesChange();
    });
    connect(ConvTypes, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ConvTypesClick();
    });
    // textChanged also reports text set by code, not just typing. It needs no m_filling check
    // because the refills never touch the value box.
    connect(ConvValue, &QLineEdit::textChanged, this, [this] { ConvValueChange(); });
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; skipping them keeps the user's tab and type. A show made by the program refills
    // everything and returns to the first tab.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow()
{
    // Removing and adding tabs changes the current index, and a new tab gets its family identifier
    // only after it is added, so a signal let through here would act on a half-filled strip.
    m_filling = true;
    while (ConvFamilies->count() > 0)
        ConvFamilies->removeTab(0);
    for (const NamedId& family : FamilyTabs(m_registry))
        ConvFamilies->setTabData(ConvFamilies->addTab(family.description), family.id);
    ConvFamilies->setCurrentIndex(0);
    m_filling = false;
    ConvFamiliesChange();
}

void TForm1::ConvFamiliesChange()
{
    // Clearing and filling the list moves its current row, which would otherwise recompute the
    // results against a partly built list.
    m_filling = true;
    ConvTypes->clear();
    m_types.clear();
    // With no tabs the index is -1 and the data invalid, so the type list stays empty and the
    // results show the "No base type" line.
    const QVariant family = ConvFamilies->tabData(ConvFamilies->currentIndex());
    if (family.isValid())
        m_types = FamilyTypes(m_registry, FamilyId(family.toUInt()));
    // Rows follow m_types exactly, because the current row is later used as an index into it;
    // sorting the widget by itself would pick the wrong base type.
    for (const NamedId& type : m_types)
        ConvTypes->addItem(type.description);
    if (ConvTypes->count() > 0)
        ConvTypes->setCurrentRow(0);
    m_filling = false;
    ConvValueChange();
}

void TForm1::ConvTypesClick() { ConvValueChange(); }

void TForm1::ConvValueChange()
{
    // One repaint for the whole list.
    ConvResults->setUpdatesEnabled(false);
    // The whole list is rebuilt at each change. With Feet chosen and 12 typed, the Meters line
    // reads "3.66 Meters" in an English locale (12 x 0.3048 = 3.6576).
    ConvResults->clear();
    ConvResults->addItems(ResultLines(m_registry, m_types, ConvTypes->currentRow(), ConvValue->text(), locale()));
    ConvResults->setUpdatesEnabled(true);
}
