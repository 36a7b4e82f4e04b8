#pragma once

class QWidget;

// Prints a window as it looks, after the print dialog; false when cancelled.
bool PrintWidgetImage(QWidget* window);
// The same on the default printer without a dialog (the dialog only when there is no printer).
bool PrintWidgetImageAtOnce(QWidget* window);
