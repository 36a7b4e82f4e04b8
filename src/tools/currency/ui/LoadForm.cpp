#include "tools/currency/ui/LoadForm.h"

#include "core/AppFolders.h"
#include "core/ui/EscapeKey.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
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

TLoadForm::TLoadForm(QWidget* anchor) : QDialog(anchor), m_anchor(anchor)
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
    lvLataukset->setColumnWidth(1, 100);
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
}

// Transfers still running go on alone; their reports are dropped and nothing is read.
TLoadForm::~TLoadForm() = default;

QString TLoadForm::filePath(const QString& name) const { return DataFolder() + name; }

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

void TLoadForm::StartDownload(const QString& name, const QString& url)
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
    bLataa(url);
}

void TLoadForm::bLataa(const QString& url)
{
    const QString name = m_rows.focusedName();
    if (name.isEmpty())
        return;
    // A new download replaces the row's earlier one; a transfer of it still
    // running is stopped before the new one writes the file.
    if (QPointer<RatesDownload> earlier = m_downloads[name]) {
        earlier->disconnect(this);
        delete earlier.data();
    }
    auto* download = new RatesDownload(filePath(name), this);
    download->setOptions(m_options);
    m_downloads[name] = download;
    connect(download, &RatesDownload::progressed, this,
            [this, name](const QString& state, const QString& bytes, const QString& detail) {
                UpdateDownloadRow(name, state, bytes, detail);
            });
    connect(download, &RatesDownload::finished, this,
            [this, name](const QString& state, const QString& bytes, const QString& detail) {
                UpdateDownloadRow(name, state, bytes, detail);
            });

    const DownloadRows::Reaction reaction = m_rows.beginDownload(QFile::exists(filePath(name)));
    refreshList();
    download->start(url);
    react(reaction, name);
}

void TLoadForm::UpdateDownloadRow(const QString& name, const QString& state, const QString& bytes,
                                  const QString& detail)
{
    bool final = false;
    const DownloadRows::Reaction reaction =
        m_rows.updateDownloadRow(name, state, bytes, detail, QFile::exists(filePath(name)), &final);
    refreshList();
    if (!final)
        return;
    raise();
    activateWindow();
    react(reaction, name);
}

void TLoadForm::lvLatauksetChange(int row)
{
    const QString name = m_rows.rows().value(row).name;
    if (!name.isEmpty())
        react(m_rows.rowChanged(row, QFile::exists(filePath(name))), name);
}

void TLoadForm::react(const DownloadRows::Reaction& reaction, const QString& name)
{
    bKeskeyta->setEnabled(reaction.cancelEnabled);
    if (reaction.showCancelled)
        emit downloadCancelled();
    if (!reaction.parsePage)
        return;
    lbCheck->setText(kParsedMark);
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The transfer stopped at its size bound, so the file is small.
    const RatesPage page = ParseRatesPage(file.read(kLargestRatesAnswer));
    file.close();
    emit pageRead(page);
    close();
}

void TLoadForm::bKeskeytaClick()
{
    const QString name = m_rows.focusedName();
    const auto found = m_downloads.find(name);
    if (found != m_downloads.end() && found->second)
        found->second->cancel();
    lvLatauksetChange(m_rows.focused());
    // The stop is on its way; its final report disables the button for good.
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
