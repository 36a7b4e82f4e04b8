/*
 * Builds the rows in which an observing place is entered and moves places between those rows and
 * plain data. addPlaceRows() has to run first, since the other members work through the control
 * pointers it sets, and those pointers are the only state they share. A whole place is read or
 * written as text, while stored keys and place list lines fill the rows in their own ways. Numbers
 * are neither converted nor checked here. When reading, one button of each hemisphere pair is
 * asked and the other is implied.
 */
#include "sky/ui/PlaceRows.h"

#include "sky/ObservingPlace.h"
#include "sky/PlaceList.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The edit is created without a parent, so it belongs to the caller until it is put in a widget's
// layout.
QLineEdit* SkyLineEdit(const char* name, int width, const QString& hint)
{
    auto* e = Named(new QLineEdit, name);
    if (width > 0)
        e->setFixedWidth(width);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

// Both lambdas capture `row` by reference and advance it, so the order of their calls is the order
// on the screen. Six rows are added: starting from 0, the function returns 6. No hemisphere button
// is checked here; that is left to the members that show a place.
int PlaceRows::addPlaceRows(QGridLayout* grid, int row, int buttonColumns, const QString& placeHint)
{
    PlaceRows& c = *this;
    c.cbxPlace = Named(new QComboBox, "cbxPlace");
    c.cbxPlace->setEditable(true);
    // lineEdit() is null until the box is editable, so setEditable(true) has to come first.
    c.cbxPlace->lineEdit()->setMaxLength(20);
    c.cbxPlace->setMaxVisibleItems(16);
    // Without this, pressing Enter would add the typed name to the list.
    c.cbxPlace->setInsertPolicy(QComboBox::NoInsert);
    c.cbxPlace->setMinimumWidth(150);
    c.cbxPlace->setToolTip(placeHint);
    c.BitBtn1 = Named(new QPushButton(QStringLiteral("S")), "BitBtn1");
    c.BitBtn1->setToolTip(QStringLiteral("Save to file"));
    c.BitBtn1->setFixedWidth(28);
    grid->addWidget(new QLabel(QStringLiteral("Havaintopaikka")), row, 0);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(c.cbxPlace);
    placeRow->addWidget(c.BitBtn1);
    placeRow->addStretch();
    // The name and its save button take the value column and the button columns together: with
    // buttonColumns = 2 they span three columns, 1 to 3.
    grid->addLayout(placeRow, row++, 1, 1, 1 + buttonColumns);

    // Each pair of hemisphere buttons has a frame of its own, so the pairs stay independent.
    const auto coordinateRow = [&](const QString& caption, QLineEdit*& deg, const char* degName, QLineEdit*& min,
                                   const char* minName, QRadioButton*& a, const char* aName, const QString& aText,
                                   QRadioButton*& b, const char* bName, const QString& bText) {
        // The parameters are references to pointers, so these assignments set the members
        // themselves, and one lambda serves both latitude and longitude.
        deg = SkyLineEdit(degName, 40, QStringLiteral("Degrees"));
        min = SkyLineEdit(minName, 48, QStringLiteral("Minuutteja"));
        auto* frame = new QFrame;
        auto* h = new QHBoxLayout(frame);
        h->setContentsMargins(0, 0, 0, 0);
        a = Named(new QRadioButton(aText), aName);
        b = Named(new QRadioButton(bText), bName);
        h->addWidget(a);
        h->addWidget(b);
        grid->addWidget(new QLabel(caption), row, 0);
        auto* values = new QHBoxLayout;
        values->addWidget(deg);
        values->addWidget(new QLabel(QStringLiteral("°")));
        values->addWidget(min);
        values->addWidget(new QLabel(QStringLiteral("'")));
        values->addStretch();
        grid->addLayout(values, row, 1);
        grid->addWidget(frame, row++, 2, 1, buttonColumns);
    };
    coordinateRow(QStringLiteral("Leveysaste"), c.Edit1, "Edit1", c.Edit2, "Edit2", c.RadioButton1, "RadioButton1",
                  QStringLiteral("Pohjoista"), c.RadioButton2, "RadioButton2", QStringLiteral("Eteläistä"));
    coordinateRow(QStringLiteral("Pituusaste"), c.Edit3, "Edit3", c.Edit4, "Edit4", c.RadioButton3, "RadioButton3",
                  QStringLiteral("Läntistä"), c.RadioButton4, "RadioButton4", QStringLiteral("Itäistä"));

    // unitRow takes its edit by value and cannot set the member, so the three edits are created
    // before it is called.
    c.edtHeight = SkyLineEdit("edtHeight", 56);
    c.edtPressure = SkyLineEdit("edtPressure", 56, QStringLiteral("Millibaareja"));
    c.edtTemperature = SkyLineEdit("edtTemperature", 56, QStringLiteral("Kokonaisluku asteita"));
    const auto unitRow = [&](const QString& caption, QLineEdit* edit, const QString& unit) {
        grid->addWidget(new QLabel(caption), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(new QLabel(unit));
        h->addStretch();
        grid->addLayout(h, row++, 1);
    };
    unitRow(QStringLiteral("Korkeus"), c.edtHeight, QStringLiteral("metriä"));
    unitRow(QStringLiteral("Ilmanpaine"), c.edtPressure, QStringLiteral("mb"));
    unitRow(QStringLiteral("Lämpötila"), c.edtTemperature, QStringLiteral("C"));
    return row;
}

// Texts are taken as they stand, empty ones included. An unchecked RadioButton1 reads as south and
// an unchecked RadioButton3 as east. `difference` must not be null.
ObservingPlace PlaceRows::readPlaceRows(const QLineEdit* difference) const
{
    const PlaceRows& c = *this;
    ObservingPlace p;
    p.place = c.cbxPlace->currentText();
    p.latDeg = c.Edit1->text();
    p.latMin = c.Edit2->text();
    p.north = c.RadioButton1->isChecked();
    p.lonDeg = c.Edit3->text();
    p.lonMin = c.Edit4->text();
    p.west = c.RadioButton3->isChecked();
    p.height = c.edtHeight->text();
    p.pressure = c.edtPressure->text();
    p.temperature = c.edtTemperature->text();
    p.difference = difference->text();
    return p;
}

// Checking one button of a pair unchecks its sibling. setCurrentText() on the editable box accepts
// a name that is not in the list, and it does not raise textActivated, so showing a place starts
// no lookup in the Orbisto window.
void PlaceRows::writePlaceRows(const ObservingPlace& p, QLineEdit* difference)
{
    const PlaceRows& c = *this;
    c.cbxPlace->setCurrentText(p.place);
    c.Edit1->setText(p.latDeg);
    c.Edit2->setText(p.latMin);
    (p.north ? c.RadioButton1 : c.RadioButton2)->setChecked(true);
    c.Edit3->setText(p.lonDeg);
    c.Edit4->setText(p.lonMin);
    (p.west ? c.RadioButton3 : c.RadioButton4)->setChecked(true);
    c.edtHeight->setText(p.height);
    c.edtPressure->setText(p.pressure);
    c.edtTemperature->setText(p.temperature);
    difference->setText(p.difference);
}

// A missing name, temperature or pressure leaves its box as it was, while a missing coordinate is
// shown as -1. Letters other than N and W select the south and east buttons, so a latPos of "S"
// checks RadioButton2.
void PlaceRows::showStoredPlace(const StoredPlaceKeys& k)
{
    const QString missing = QStringLiteral("-1");
    Edit1->setText(k.latDeg);
    Edit2->setText(k.latMin);
    Edit3->setText(k.lonDeg);
    Edit4->setText(k.lonMin);
    edtHeight->setText(k.height);
    if (k.place != missing)
        cbxPlace->setCurrentText(k.place);
    if (k.height != missing)
        edtHeight->setText(k.height);
    if (k.temp != missing)
        edtTemperature->setText(k.temp);
    if (k.pressure != missing)
        edtPressure->setText(k.pressure);
    (k.latPos == QStringLiteral("N") ? RadioButton1 : RadioButton2)->setChecked(true);
    (k.lonPos == QStringLiteral("W") ? RadioButton3 : RadioButton4)->setChecked(true);
}

// The name, height, pressure and temperature stay untouched, so choosing a listed place does not
// discard the conditions already entered.
void PlaceRows::showCoordinates(const PlaceCoordinates& c)
{
    Edit1->setText(c.latDeg);
    Edit2->setText(c.latMin);
    (c.north ? RadioButton1 : RadioButton2)->setChecked(true);
    Edit3->setText(c.lonDeg);
    Edit4->setText(c.lonMin);
    (c.west ? RadioButton3 : RadioButton4)->setChecked(true);
}
