#include "core/ui/Form3.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "core/ui/EscapeKey.h"
#include "core/ui/WindowGeometry.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
const QString kSection = QStringLiteral("Form3");
const QString kKey = QStringLiteral("fMemo");
} // namespace

TForm3::TForm3(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Kansix"));
    resize(420, 360);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(Memo1);
    CloseOnEscape(this);
    menuBar()->addAction(QStringLiteral("&Sulje"), this, &QWidget::close);
    menuBar()->addAction(QStringLiteral("&Tulosta"), this, &TForm3::PrintOutput);
    RestoreWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::TopLeftHeightWidth);
}

QString TForm3::settingsPath() const { return KansixFolder() + QStringLiteral("settings.ini"); }

void TForm3::showOutput()
{
    Memo1->clear();
    show();
    raise();
}

void TForm3::addLine(const QString& line) { Memo1->appendPlainText(line); }

QStringList TForm3::lines() const
{
    const QString text = Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TForm3::PrintOutput()
{
    // The printer's own resolution: the layout below is in printer pixels.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tiedostonimien tulostus"));
    if (!Dialogs::print(this, printer))
        return;
    printTo(printer);
}

void TForm3::printTo(QPrinter& printer) const
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    painter.setFont(font);
    // Positions are laid out for a 300-dpi page.
    const double sx = std::max(1.0, std::round(printer.logicalDpiX() / 300.0));
    const double sy = std::max(1.0, std::round(printer.logicalDpiY() / 300.0));
    painter.drawText(QPointF(200 * sx, 50 * sy), m_folder);
    double y = 150 * sy;
    for (const QString& line : lines()) {
        painter.drawText(QPointF(200 * sx, y), line);
        y += 50 * sy;
    }
}

void TForm3::closeEvent(QCloseEvent* event)
{
    QDir().mkpath(KansixFolder());
    SaveWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::TopLeftHeightWidth, true);
    QMainWindow::closeEvent(event);
}
