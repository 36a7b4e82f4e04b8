#pragma once

#include "core/ui/Named.h"

#include <QString>

struct ObservingPlace;
struct PlaceCoordinates;
struct StoredPlaceKeys;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The observing place's rows, which the sky window and the settings window both show: place
// with its save button, latitude, longitude, height, pressure and temperature. Both windows
// are PlaceRows, so the controls keep their documented names on either, and both show and
// read a place, a stored one or a listed one, the same way.
class PlaceRows {
public:
    QComboBox* cbxPlace = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLineEdit* Edit1 = nullptr;           // latitude degrees
    QLineEdit* Edit2 = nullptr;           // latitude minutes
    QLineEdit* Edit3 = nullptr;           // longitude degrees
    QLineEdit* Edit4 = nullptr;           // longitude minutes
    QRadioButton* RadioButton1 = nullptr; // "Pohjoista"
    QRadioButton* RadioButton2 = nullptr; // "Eteläistä"
    QRadioButton* RadioButton3 = nullptr; // "Läntistä"
    QRadioButton* RadioButton4 = nullptr; // "Itäistä"
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtPressure = nullptr;
    QLineEdit* edtTemperature = nullptr;

protected:
    PlaceRows() = default;
    ~PlaceRows() = default;

    // Adds the rows to `grid` from `row` on and returns the next free row. The values take
    // column 1; the hemisphere buttons column 2, spanning `buttonColumns` columns.
    int addPlaceRows(QGridLayout* grid, int row, int buttonColumns, const QString& placeHint);

    // The place as the rows show it; `difference` is the window's UT minus local time box.
    ObservingPlace readPlaceRows(const QLineEdit* difference) const;
    void writePlaceRows(const ObservingPlace& p, QLineEdit* difference);
    // The place keys as stored ("-1" for a missing key): the coordinates as read, the name,
    // height, temperature and pressure unless missing, the hemispheres by their letters. The
    // difference is the window's own business.
    void showStoredPlace(const StoredPlaceKeys& keys);
    // A place list line's coordinates and hemispheres; its difference is the window's.
    void showCoordinates(const PlaceCoordinates& c);
};

// A named line edit of a fixed width (0: free width), as the sky windows use them.
QLineEdit* SkyLineEdit(const char* name, int width, const QString& hint = {});
