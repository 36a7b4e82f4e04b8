/*
 * Picks the converter window's size from fixed pairs by dpi; at 110 dpi it opens at 321 × 171 but
 * toggles between 995 × 680 and 412 × 232.
 */
#include "tools/currency/RahixLayout.h"

QSize InitialRahixSize(double logicalDpi) { return logicalDpi >= 120 ? QSize(412, 232) : QSize(321, 171); }

QSize ToggledRahixSize(double logicalDpi, int currentHeight)
{
    const bool dense = logicalDpi >= 100;
    if (currentHeight >= 250)
        return dense ? QSize(412, 232) : QSize(345, 184);
    return dense ? QSize(995, 680) : QSize(805, 550);
}
