#pragma once

#include <QString>

class QPrinter;
class QWidget;

// Modal choosers with test hooks: a test gives the next answer and the
// dialog is not shown.
namespace Dialogs {
QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString existingFolder(QWidget* parent, const QString& caption, const QString& folder);
// The print dialog; true when accepted.
bool print(QWidget* parent, QPrinter& printer);
// Printing without asking: the default printer, or the print dialog when there is none.
// The next print answer of a test stands in for either.
bool printAtOnce(QWidget* parent, QPrinter& printer);

// Answers for the next calls; an empty name stands for "cancelled".
void setNextFileName(const QString& name);
void setNextFolder(const QString& folder);
// The next print dialog is accepted (printing to the given PDF file) or cancelled.
void setNextPrint(bool accepted, const QString& pdfFile = {});

// What the last file chooser was asked for, answered by a test or not.
struct FileRequest {
    QString caption;
    QString folder;
    QString filter;
};
FileRequest lastFileRequest();

// Installs the message port handler that shows QMessageBox dialogs.
void installMessageBoxes();
} // namespace Dialogs
