#pragma once

class QMenu;
class QWidget;

// The clock window's pop-up menu in its order, every entry named and
// disabled; an entry is enabled when a handler is given to it.
QMenu* BuildClockMenu(QWidget* parent);
