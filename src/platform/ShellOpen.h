#pragma once

#include <QString>

#include <functional>

class QObject;

// Starting programs and opening documents and addresses with the desktop.
// Nothing here needs Qt Gui: the desktop's own opener (xdg-open) does the
// opening, so the command line can use it too.

// Starts an executable file directly: no shell, no arguments.
bool StartProgram(const QString& path);

// The program that opens documents and addresses: "xdg-open", or what a
// test put in its place (empty restores it).
QString DesktopOpener();
void SetDesktopOpener(const QString& program);

// Hands a file, or a web or "mailto:" address, to the opener; true when it
// was started (the opening itself is not waited for).
bool OpenDocument(const QString& path);
bool OpenAddress(const QString& url);
// The same, reporting failure: `failed` runs on `context`'s thread when the
// opener could not start or ended in an error (no application for the file,
// no desktop), so that a window can say "Ei voida nyt aukaista".
void OpenWithDesktop(const QString& target, QObject* context, std::function<void()> failed);
// A file, or a web or "mailto:" address, the same way; an address that is
// not valid fails at once.
void OpenDocumentWithDesktop(const QString& path, QObject* context, std::function<void()> failed);
void OpenAddressWithDesktop(const QString& url, QObject* context, std::function<void()> failed);
// The target OpenDocument hands over for a file path: a file URL.
QString DocumentTarget(const QString& path);

// "mailto:" + address + "?Subject=" + subject + "&Body=" + body, each part
// percent-encoded so that an address cannot add fields of its own.
QString MailtoAddress(const QString& address, const QString& subject, const QString& body);
