// The settings window: observing place, clock window options and the portable switch.
#pragma once

#include "sky/ObservingPlace.h"

#include "sky/ui/PlaceRows.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SkyContext;

// What the settings window changes in windows that live elsewhere (the clock
// window, the notification window, the daily sky view). The application
// installs them; a hook that is not installed does nothing.
struct SetFormHooks {
    std::function<int()> expandedHeight;        // the clock's height with the calendar or memo open
    std::function<void(int)> setExpandedHeight; // remembered, not written
    std::function<void(bool)> setUtc;           // digital clock in UT, "UT" label, time refreshed
    std::function<void(bool memo, bool calendar)> setScrollBars;
    std::function<void(bool)> setSettingsView;         // the daily sky view's "Asetusnäyttö"
    std::function<void(bool)> setDailyComputation;     // "Näytä Alma -tiedot" confirmed
    std::function<void(const QString&)> notice;        // a short note for the notification window
    std::function<void(bool)> setDesktopNotifications; // alarms to the desktop's notification service too
};

// The settings key (section kMamSection) that sends alarms to the desktop's
// notification service as well; on unless "0".
inline const QString kDesktopNotifyKey = QStringLiteral("DesktopNotify");
// The launcher whose autostart entry the settings window writes.
inline const QString kAutostartName = QStringLiteral("tiksuno3");

// The settings window: the observing place, a few options of the clock
// window and the Normal/Portable type switch. It reads its settings each
// time it is shown and is destroyed when closed.
class TSetForm : public QWidget, public PlaceRows {
    Q_OBJECT
public:
    explicit TSetForm(SkyContext* sky, QWidget* parent = nullptr);

    void setHooks(SetFormHooks hooks) { m_hooks = std::move(hooks); }

    // The program's folder, where "portable.ini" lies (the executable's folder).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // The per-user data folder a switch to the normal type points to.
    void setNormalFolder(const QString& folder) { m_normalFolder = folder; }
    QString typeAtOpening() const { return m_typeAtOpening; }
    // The program an autostart entry starts: this one unless set.
    void setAutostartProgram(const QString& path) { m_autostartProgram = path; }

    void FormShow();
    void LoadPlaceList(QComboBox* combo);
    void ApplyPlace(const QString& name);
    void btnOkClick();
    void Button2Click();
    void ChangeType1Click();
    ObservingPlace place() const;

    // The place's rows are those of PlaceRows.
    QLineEdit* Edit5 = nullptr;
    QCheckBox* cbUtc = nullptr;
    QCheckBox* cbAlma = nullptr;
    QCheckBox* cbMoonAz = nullptr;
    QCheckBox* cbMemo = nullptr;
    QCheckBox* cbCalendar = nullptr;
    QLineEdit* ediHeight = nullptr;
    QCheckBox* cbAutostart = nullptr;
    QCheckBox* cbDesktopNotify = nullptr;
    QLabel* lbProgram = nullptr;
    QPushButton* ChangeType1 = nullptr;
    QLineEdit* edPath = nullptr;
    QLineEdit* edBackup = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void cbxPlaceTyped(const QString& text);
    QString placeListPath() const;
    void applyAutostart();

    QPointer<SkyContext> m_sky;
    SetFormHooks m_hooks;
    QString m_programFolder;
    QString m_normalFolder;
    QString m_typeAtOpening;
    QString m_autostartProgram;
    bool m_autostartAtOpening = false;
};
