/*
 * Provides a plain text window whose contents can be set and read back as a list of lines, with
 * long lines left unwrapped and both scroll bars always shown.
 */
#include "reminders/ui/UniForm.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

TUniForm::TUniForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("UniForm"));
    setWindowTitle(QStringLiteral("Tiksuno3"));
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);
}

void TUniForm::setLines(const QStringList& lines) { Memo1->setPlainText(lines.join(QLatin1Char('\n'))); }

QStringList TUniForm::lines() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give one empty line, so it is answered with an empty list; a
    // list holding a single empty line therefore also comes back empty.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
