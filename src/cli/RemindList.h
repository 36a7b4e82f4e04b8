#pragma once

#include <QStringList>

// `tiksu remind list`: the clock window's reminder list for a day.
int RunRemindList(const QStringList& args);
