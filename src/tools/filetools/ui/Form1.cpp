/*
 * Shows a read-only log that others fill line by line with addLine and empty with clearLines; the
 * text box itself is the only store, and lines() splits its text back into a list. The window's
 * place is restored in the constructor and saved in closeEvent, which must use the same section,
 * key and layout to find it again.
 */
#include "tools/filetools/ui/Form1.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/filetools/KansixSettings.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Käsitellyt kansiot ja tiedostot"));
    resize(420, 320);
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(Memo1);
    // Comes after resize, so that 420 by 320 is only the starting size that a stored one can
    // replace.
    RestoreWindowGeometry(this, IniFile(settingsPath()), QString::fromLatin1(kFoldersFormSection),
                          QString::fromLatin1(kFoldersFormKey), GeometryLayout::TopLeftHeightWidth);
}

// Unlike the other file tools, this window keeps its place with the main program's settings.
QString TForm1::settingsPath() const { return Settings().mainPath(); }

void TForm1::clearLines() { Memo1->clear(); }

void TForm1::addLine(const QString& line) { Memo1->appendPlainText(line); }

QStringList TForm1::lines() const
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty text would give a list with one empty string, so an empty log is answered
    // with an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SaveWindowGeometry(this, IniFile(settingsPath()), QString::fromLatin1(kFoldersFormSection),
                       QString::fromLatin1(kFoldersFormKey), GeometryLayout::TopLeftHeightWidth, true);
    QMainWindow::closeEvent(event);
}
