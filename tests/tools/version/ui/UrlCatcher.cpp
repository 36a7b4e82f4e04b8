/*
 * Registers the object as desktop handler for its scheme while it lives.
 */
#include "UrlCatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher(const QString& scheme) : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(m_scheme); }
