#include "core/ui/Dialogs.h"

#include "core/MessagePort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace {
std::optional<QString> g_nextFile;
std::optional<QString> g_nextFolder;
std::optional<std::pair<bool, QString>> g_nextPrint;
Dialogs::FileRequest g_lastFileRequest;

template <typename T> std::optional<T> take(std::optional<T>& slot)
{
    std::optional<T> v = std::move(slot);
    slot.reset();
    return v;
}

QString captionOrTitle(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

MsgAnswer showBox(const MessageRequest& r)
{
    QMessageBox box;
    box.setWindowTitle(captionOrTitle(r.caption));
    box.setText(r.text);
    switch (r.kind) {
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons buttons;
    switch (r.buttons) {
    case MsgButtons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case MsgButtons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // Finnish captions on the buttons, whatever the desktop's language.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Kyllä"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("&Ei"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("&Peruuta"));
    if (auto* b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
}
} // namespace

namespace Dialogs {

QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    g_lastFileRequest = {caption, folder, filter};
    if (auto next = take(g_nextFile))
        return *next;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    g_lastFileRequest = {caption, folder, filter};
    if (auto next = take(g_nextFile))
        return *next;
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    if (auto next = take(g_nextFolder))
        return *next;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

bool print(QWidget* parent, QPrinter& printer)
{
    if (auto next = take(g_nextPrint)) {
        if (next->first && !next->second.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(next->second);
        }
        return next->first;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool printAtOnce(QWidget* parent, QPrinter& printer)
{
    if (g_nextPrint)
        return print(parent, printer);
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        return print(parent, printer);
    printer.setPrinterName(printerInfo.printerName());
    return true;
}

void setNextFileName(const QString& name) { g_nextFile = name; }
void setNextFolder(const QString& folder) { g_nextFolder = folder; }
void setNextPrint(bool accepted, const QString& pdfFile) { g_nextPrint = std::make_pair(accepted, pdfFile); }

FileRequest lastFileRequest() { return g_lastFileRequest; }

void installMessageBoxes() { MessagePort::setHandler(showBox); }

} // namespace Dialogs
