#pragma once

#include <QString>

// What the about box shows besides the version, and where its links lead.
QString ProductTitle(); // "Tiksuno III"
// The maker's contact as the build sets it; empty when it sets none.
QString MakerMailAddress();
QString MakerWebAddress();

// "mailto:" and the address, percent-encoded so that the address cannot add
// fields (a copy, a body) of its own; empty when the address is empty or
// has no "@".
QString MailtoFor(const QString& address);
