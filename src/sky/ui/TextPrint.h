#pragma once

// A printout that reads as text: a title, then rows of cells in columns as wide as the
// printer's type needs, continued on further pages. Used where a window's image would cut
// its lists at the window's edge.

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// An empty row leaves a blank line. Type is made smaller only when the widest row would not
// fit the page. False when the printer could not be opened.
bool PrintTextRows(QPrinter& printer, const QString& title, const QList<QStringList>& rows);
