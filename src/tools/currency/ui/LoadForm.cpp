#include "tools/currency/ui/LoadForm.h"

#include "core/ui/EscapeKey.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kParsedMark = QStringLiteral("1");

// Sub-items 0 and 1 have columns; the detail has none and shows as the row's hint.
void showRow(QTreeWidgetItem* item, const DownloadRows::Row& row)
{
    item->setText(0, row.name);
    item->setText(1, row.subItems.value(0));
    item->setText(2, row.subItems.value(1));
    const QString detail = row.subItems.value(2);
    for (int column = 0; column < 3; ++column)
        item->setToolTip(column, detail);
}

} // namespace

TLoadForm::TLoadForm(RatesService* rates, QWidget* anchor) : QDialog(anchor), m_rates(rates), m_anchor(anchor)
{
    setObjectName(QStringLiteral("LoadForm"));
    setWindowTitle(QStringLiteral("Lataus"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvLataukset = Named(new QTreeWidget, "lvLataukset");
    lvLataukset->setColumnCount(3);
    lvLataukset->setHeaderLabels({QStringLiteral("Nimi"), QStringLiteral("Tila"), QStringLiteral("Vaihe")});
    lvLataukset->setRootIsDecorated(false);
    lvLataukset->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLataukset->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLataukset->header()->setStretchLastSection(false);
    lvLataukset->setColumnWidth(0, 10);
    // "Tila" has room for the usual failures ("Virhe: palvelin vastasi 404");
    // a longer one shows whole in the row's hint and the converter's status bar.
    lvLataukset->setColumnWidth(
        1, std::max(100, lvLataukset->fontMetrics().horizontalAdvance(QStringLiteral("Virhe: palvelin vastasi 404")) +
                             2 * lvLataukset->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12));
    lvLataukset->setColumnWidth(2, 70);
    lvLataukset->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvLataukset->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int listWidth = lvLataukset->header()->length() + 2 * lvLataukset->frameWidth();
    lvLataukset->setFixedSize(listWidth, lvLataukset->header()->sizeHint().height() * 4);

    bKeskeyta = Named(new QPushButton(QStringLiteral("Peruuta")), "bKeskeyta");
    bKeskeyta->setDefault(true);
    bKeskeyta->setEnabled(false);

    lbCheck = Named(new QLabel(QStringLiteral("lbCheck")), "lbCheck");
    lbCheck->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(lvLataukset);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bKeskeyta);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(lbCheck);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bKeskeyta, &QPushButton::clicked, this, &TLoadForm::bKeskeytaClick);
    // Esc is "Peruuta" while a transfer runs; with none left it closes.
    CloseOnEscape(this, [this] {
        if (bKeskeyta->isEnabled())
            bKeskeytaClick();
        else
            close();
    });
    connect(lvLataukset, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            lvLatauksetChange(lvLataukset->indexOfTopLevelItem(item));
    });
    connect(m_rates, &RatesService::fetchProgress, this,
            [this](qint64 bytes) { UpdateDownloadRow(m_name, QString(), QString::number(bytes), QString()); });
    connect(m_rates, &RatesService::fetchFinished, this, &TLoadForm::fetchFinished);
}

// A download still running goes on in the service, which takes its rates.
TLoadForm::~TLoadForm() = default;

bool TLoadForm::pageParsed() const { return lbCheck->text() == kParsedMark; }

void TLoadForm::showEvent(QShowEvent* event)
{
    // Under the currency window, at its left edge, kept on the screen.
    if (m_anchor && m_anchor->isVisible()) {
        const QRect owner = m_anchor->frameGeometry();
        const QPoint place(owner.left(), owner.top() + owner.height());
        // Before the window manager has framed this window, a move places its
        // inside: the owner's frame stands in for the one to come.
        const bool framed = frameGeometry() != geometry();
        move(framed ? place : place + (m_anchor->geometry().topLeft() - owner.topLeft()));
    }
    PlaceOnScreen(this);
    QDialog::showEvent(event);
}

void TLoadForm::StartDownload(const QString& name)
{
    const int row = m_rows.startDownload(name);
    refreshList();
    {
        // Focusing the row is no choice of the user's: its old state asks nothing.
        const QSignalBlocker quiet(lvLataukset);
        lvLataukset->setCurrentItem(lvLataukset->topLevelItem(row));
    }
    show();
    raise();
    activateWindow();
    if (!m_rates->fetching())
        bLataa();
}

void TLoadForm::bLataa()
{
    m_name = m_rows.focusedName();
    if (m_name.isEmpty())
        return;
    const DownloadRows::Reaction reaction = m_rows.beginDownload();
    refreshList();
    m_rates->fetch();
    react(reaction);
}

void TLoadForm::UpdateDownloadRow(const QString& name, const QString& state, const QString& bytes,
                                  const QString& detail)
{
    bool final = false;
    const DownloadRows::Reaction reaction = m_rows.updateDownloadRow(name, state, bytes, detail, &final);
    refreshList();
    if (!final)
        return;
    raise();
    activateWindow();
    react(reaction);
}

void TLoadForm::fetchFinished(const RatesFetchEnd& end)
{
    UpdateDownloadRow(m_name, end.state, QString::number(end.bytes), end.detail);
    if (!end.updated())
        return;
    lbCheck->setText(kParsedMark);
    close();
}

void TLoadForm::lvLatauksetChange(int row) { react(m_rows.rowChanged(row)); }

void TLoadForm::react(const DownloadRows::Reaction& reaction) { bKeskeyta->setEnabled(reaction.cancelEnabled); }

void TLoadForm::bKeskeytaClick()
{
    m_rates->cancel();
    // The stop is on its way; its final report ends the row.
    bKeskeyta->setEnabled(false);
    refreshList();
    emit downloadCancelled();
}

void TLoadForm::refreshList()
{
    const QList<DownloadRows::Row>& rows = m_rows.rows();
    while (lvLataukset->topLevelItemCount() < rows.size())
        lvLataukset->addTopLevelItem(new QTreeWidgetItem);
    for (int i = 0; i < rows.size(); ++i)
        showRow(lvLataukset->topLevelItem(i), rows[i]);
}
