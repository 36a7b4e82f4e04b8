/*
 * Collects result lines in a text box and prints them below a folder line. A caller starts with
 * showOutput, which empties the box, and then adds lines; lines added before that call are lost.
 * PrintOutput asks for a printer and hands it to printTo, which reads the text back from the box,
 * so what is printed is what the box holds at that moment. The window's place and size are read
 * from the settings file on construction and written back on close.
 */
#include "core/ui/Form3.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "core/ui/EscapeKey.h"
#include "core/ui/WindowGeometry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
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
    // Splitting an empty text would give one empty string, so an empty box is answered with no
    // lines at all.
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

namespace {
// The line in pieces no wider than the page: a long path goes on in the next line rather
// than off the paper.
QStringList Pieces(const QString& line, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    QString rest = line;
    // Each piece takes at least one character, so the loop ends even when the width is less than a
    // single character. An empty line comes back as one empty piece and so keeps its row on the
    // page.
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        pieces << rest.left(fits);
        rest = rest.mid(fits);
    }
    pieces << rest;
    return pieces;
}
} // namespace

void TForm3::printTo(QPrinter& printer) const
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // Positions are laid out for a 300-dpi page.
    const double sx = std::max(1.0, std::round(printer.logicalDpiX() / 300.0));
    // At 1200 dpi the factor is 4 and rows lie 200 pixels apart; at 96 dpi it would round to 0, so
    // it is held at 1.
    const double sy = std::max(1.0, std::round(printer.logicalDpiY() / 300.0));
    const QRect area = painter.viewport();
    const double left = 200 * sx;
    const int width = std::max(1, area.width() - int(left));
    const double step = 50 * sy;
    // Every line is printed: a list longer than the page goes on to the next pages, which
    // begin where the folder line stands on the first.
    double y = 50 * sy;
    for (const QString& piece : Pieces(m_folder, metrics, width)) {
        painter.drawText(QPointF(left, y), piece);
        y += step;
    }
    // A folder line in one piece leaves y at 100 units, and the list is pushed down to 150; in
    // three pieces it leaves y at 200, and the list follows directly.
    y = std::max(y, 150 * sy);
    for (const QString& line : lines()) {
        for (const QString& piece : Pieces(line, metrics, width)) {
            // y is the baseline, so the descent must still fit below it. Testing before drawing
            // means a new page is begun only when there is a piece to put on it.
            if (y + metrics.descent() > area.height()) {
                printer.newPage();
                y = 50 * sy;
            }
            painter.drawText(QPointF(left, y), piece);
            y += step;
        }
    }
}

void TForm3::closeEvent(QCloseEvent* event)
{
    QDir().mkpath(KansixFolder());
    SaveWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::TopLeftHeightWidth, true);
    QMainWindow::closeEvent(event);
}
