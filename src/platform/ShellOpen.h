#pragma once

#include <QString>

// Starting programs and opening documents and addresses with the desktop.

// Starts an executable file directly: no shell, no arguments.
bool StartProgram(const QString& path);
// Opens a file with the desktop's default application for it.
bool OpenDocument(const QString& path);
// Opens a web or "mailto:" address.
bool OpenAddress(const QString& url);

// "mailto:" + address + "?Subject=" + subject + "&Body=" + body, each part
// percent-encoded so that an address cannot add fields of its own.
QString MailtoAddress(const QString& address, const QString& subject, const QString& body);
