#pragma once

#include <QIcon>

// The program's icon: a small clock face, drawn so that every size is sharp.
QIcon AppIcon();
