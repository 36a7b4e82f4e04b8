/*
 * Builds a modeless dialog that hands its search text to the listeners of findNext; no searching
 * happens here. The text field drives the button, which is enabled only while the field holds
 * text. openAt may be called on a dialog that is already showing: it then moves it and brings it
 * to the front.
 */
#include "tools/editor/ui/FindDialog.h"

#include "core/ui/EscapeKey.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Etsi"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Etsi&ttävä:"), this);
    edFind = Named(new QLineEdit(this), "edFind");
    label->setBuddy(edFind);
    btNext = Named(new QPushButton(QStringLiteral("Etsi &seuraava"), this), "btNext");
    btNext->setDefault(true);
    // The field starts empty and textChanged has not fired yet, so the disabled state is set by
    // hand to match.
    btNext->setEnabled(false);
    btCancel = Named(new QPushButton(QStringLiteral("Peruuta"), this), "btCancel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(edFind, 0, 1);
    layout->addWidget(btNext, 0, 2);
    layout->addWidget(btCancel, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    connect(edFind, &QLineEdit::textChanged, this, [this](const QString& t) { btNext->setEnabled(!t.isEmpty()); });
    connect(btNext, &QPushButton::clicked, this, [this] {
        if (!edFind->text().isEmpty())
            emit findNext(edFind->text());
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::close);
    CloseOnEscape(this);
}

QString TFindDialog::findText() const { return edFind->text(); }
// A text that differs fires textChanged, so this also enables or disables btNext.
void TFindDialog::setFindText(const QString& text) { edFind->setText(text); }

void TFindDialog::openAt(const QPoint& topLeft)
{
    move(topLeft);
    PlaceOnScreen(this);
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}
