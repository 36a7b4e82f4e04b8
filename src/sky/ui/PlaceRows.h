#pragma once

#include "core/ui/Named.h"

#include <QString>

struct ObservingPlace;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The observing place's rows, which the sky window and the settings window
// both show: place with its save button, latitude, longitude, height,
// pressure and temperature.
struct PlaceRowControls {
    QComboBox* cbxPlace = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtPressure = nullptr;
    QLineEdit* edtTemperature = nullptr;
};

// Adds the rows to `grid` from `row` on and returns the next free row. The
// values take column 1; the hemisphere buttons column 2, spanning
// `buttonColumns` columns.
int AddPlaceRows(QGridLayout* grid, int row, int buttonColumns, const QString& placeHint, PlaceRowControls& c);

// A named line edit of a fixed width (0: free width), as the sky windows use them.
QLineEdit* SkyLineEdit(const char* name, int width, const QString& hint = {});

// The place as the rows show it; `difference` is the UT minus local time box.
ObservingPlace ReadPlaceRows(const PlaceRowControls& c, const QLineEdit* difference);
void WritePlaceRows(const PlaceRowControls& c, const ObservingPlace& p, QLineEdit* difference);
