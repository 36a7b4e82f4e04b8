#pragma once

#include <QSize>

// The converter window's sizes (width × height in device-independent pixels)
// by the screen's logical dots per inch.

// At opening: the 120-dpi layout from 120 dpi up, else the design size.
QSize InitialRahixSize(double logicalDpi);

// "&Avaa": a window 250 high or more becomes small, a lower one large.
QSize ToggledRahixSize(double logicalDpi, int currentHeight);
