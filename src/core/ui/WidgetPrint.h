#pragma once

class QWidget;

// Prints a window as it looks, after the print dialog; false when cancelled.
bool PrintWidgetImage(QWidget* window);
