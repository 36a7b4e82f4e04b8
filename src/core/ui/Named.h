#pragma once

#include <QString>

// Widgets carry their control names so that tests and settings find them.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
