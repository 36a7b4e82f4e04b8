// The conversions window: eight families of units, each converted as it is typed.
#pragma once

#include "tools/units/UnitConversions.h"

#include <QList>
#include <QMainWindow>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Each family has an input box, unit buttons and result lines (a value panel
// and a unit panel each), recomputed whenever the box or the unit changes. The
// menu prints the window and starts the converter program Mittano. Closing
// destroys the window.
class TConvForm : public QMainWindow {
public:
    explicit TConvForm(QWidget* parent = nullptr);

    // The converter program started by the menu; by default "Mittano" in the
    // folder of the running program.
    void setConverterProgram(const QString& path) { m_converterProgram = path; }
    const QString& converterProgram() const { return m_converterProgram; }

    // Handlers, public so that the menu and tests can drive them.
    void FamilyChange(UnitFamily family);
    void Close1Click();
    void Print1Click();
    // Starts the converter program directly, without a shell; nothing happens
    // when it is missing. True when a program was started.
    bool Mittano1Click();

    // The boxes and panels of one family, for tests.
    QLineEdit* inputBox(UnitFamily family) const;
    QRadioButton* unitButton(UnitFamily family, int unit) const;
    QLabel* valuePanel(UnitFamily family, int line) const;
    QLabel* unitPanel(UnitFamily family, int line) const;

private:
    struct FamilyControls {
        UnitFamily family;
        QLineEdit* edit = nullptr;
        QList<QRadioButton*> units;
        QList<QLabel*> values;
        QList<QLabel*> unitTexts;
    };
    QGroupBox* buildFamily(const UnitFamilyInfo& info, FamilyControls& controls);
    void FormCreate();
    const FamilyControls& controls(UnitFamily family) const;
    int checkedUnit(const FamilyControls& controls) const;

    QList<FamilyControls> m_families;
    QAction* Close1 = nullptr;
    QAction* Mittano1 = nullptr;
    QAction* Print1 = nullptr;
    QString m_converterProgram;
};
