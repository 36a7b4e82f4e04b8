#include "tools/editor/ui/FindDialog.h"

#include "core/ui/Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    btNext->setEnabled(false);
    btCancel = Named(new QPushButton(QStringLiteral("Peruuta"), this), "btCancel");

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edFind, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btNext);
    buttons->addWidget(btCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);

    connect(edFind, &QLineEdit::textChanged, this, [this](const QString& t) { btNext->setEnabled(!t.isEmpty()); });
    connect(btNext, &QPushButton::clicked, this, [this] {
        if (!edFind->text().isEmpty())
            emit findNext(edFind->text());
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TFindDialog::findText() const { return edFind->text(); }
void TFindDialog::setFindText(const QString& text) { edFind->setText(text); }

void TFindDialog::openAt(const QPoint& topLeft)
{
    move(topLeft);
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}
