// The converter program's window "Conversion Tester": a value converted into every unit of a family.
#pragma once

#include "converter/MittanoModel.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;
class TUpDown;

// A tab for every family of the registry, sorted; the family's types, sorted;
// the chosen type's value converted into every type of the family, in the
// window's locale (the system's number format unless a test sets another).
class TForm1 : public QMainWindow {
public:
    explicit TForm1(const UnitRegistry& registry, QWidget* parent = nullptr);

    // Handlers, public so that tests can drive them.
    void FormShow();
    void ConvFamiliesChange();
    void ConvTypesClick();
    void ConvValueChange();

    QTabBar* ConvFamilies = nullptr;
    QListWidget* ConvTypes = nullptr;
    QLineEdit* ConvValue = nullptr;
    TUpDown* ConvValueIncDec = nullptr;
    QListWidget* ConvResults = nullptr;
    QLabel* StatusPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const UnitRegistry& m_registry;
    QList<NamedId> m_types; // ConvTypes' rows
    bool m_filling = false;
};
