/*
 * Steps through the editor's message column from hit to hit and selects the found cell in the
 * grid. The row of the last hit is kept between searches and handed to the row finder as the place
 * to go on from. The find button resets it to -1, while the continue button keeps it.
 */
#include "reminders/ui/Look1Form.h"

#include "core/ui/EscapeKey.h"
#include "core/ui/WindowGeometry.h"
#include "reminders/EditorLogic.h"
#include "reminders/ui/Edi3Form.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace {
const QString kSearching = QStringLiteral("Haku Viesti -sarakkeesta");
} // namespace

TLook1Form::TLook1Form(TEdi3Form* editor)
    : QWidget(editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_editor(editor)
{
    setObjectName(QStringLiteral("Look1Form"));
    setWindowTitle(QStringLiteral("Etsi"));
    // Closing destroys the window along with its search position, so a reopened search begins
    // afresh.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QGridLayout(this);
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    lbStatus = new QLabel(kSearching + QStringLiteral("    "), this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setMinimumWidth(200);
    btFind = new QPushButton(QStringLiteral("&Etsi"), this);
    btFind->setObjectName(QStringLiteral("btFind"));
    btFind->setDefault(true);
    btNext = new QPushButton(QStringLiteral("&Jatka"), this);
    btNext->setObjectName(QStringLiteral("btNext"));
    btClose = new QPushButton(QStringLiteral("&Sulje"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    layout->addWidget(edSearch, 0, 0, 1, 3);
    layout->addWidget(lbStatus, 1, 0, 1, 3);
    layout->addWidget(btFind, 2, 0);
    layout->addWidget(btNext, 2, 1);
    layout->addWidget(btClose, 2, 2);

    connect(btFind, &QPushButton::clicked, this, &TLook1Form::btFindClick);
    connect(btNext, &QPushButton::clicked, this, &TLook1Form::btNextClick);
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(this);
    connect(edSearch, &QLineEdit::textChanged, this, &TLook1Form::edSearchChange);

    // The size hint counts the widgets laid out above, so this must follow them; a hint 240 wide
    // becomes 300, and the height stays as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    PlaceOnScreen(this);
}

void TLook1Form::showSearch()
{
    show();
    raise();
    activateWindow();
    edSearch->setFocus();
}

void TLook1Form::btFindClick()
{
    m_currentRow = -1;
    m_found = false;
    SearchMessages();
}

void TLook1Form::btNextClick()
{
    // Before the first hit there is nothing to continue from, so the button does nothing.
    if (m_currentRow >= 0)
        SearchMessages();
}

void TLook1Form::SearchMessages()
{
    lbStatus->setText(kSearching);
    const int row = FindMessageRow(m_editor->messageColumn(), m_currentRow, edSearch->text());
    // Grid rows start at 1, so 0 or less means no hit. The last hit's row is then left as it was.
    if (row > 0) {
        m_editor->selectGridCell(row, kColMessage);
        m_editor->grid()->setFocus();
        m_currentRow = row;
        m_found = true;
        btNext->setFocus();
        return;
    }
    // An earlier hit means the search ran out; without one the text was not found.
    lbStatus->setText(m_found ? QStringLiteral("Haku päättyi") : QStringLiteral("Merkkijonoa ei löydy"));
    edSearch->setFocus();
}

void TLook1Form::edSearchChange()
{
    lbStatus->clear();
    // Row 0 takes the selection away, since the old hit may not match the new text. The last row
    // is kept, so continuing looks for the new text from there.
    m_editor->selectGridCell(0, kColEvent);
    m_found = false;
}
