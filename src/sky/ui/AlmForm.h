// The daily sky view "Alma": today's and tomorrow's sky events, shown only when there are some.
#pragma once

#include "core/Worker.h"
#include "sky/DailySky.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class SkyContext;

class TAlmForm : public QWidget {
    Q_OBJECT
public:
    // The PC clock: local date and time with its offset from UT.
    using Clock = std::function<QDateTime()>;
    // Reads its keys and its own copy of the place; computes at once when the daily
    // computation is on and the view was not closed today.
    explicit TAlmForm(SkyContext* sky, QWidget* parent = nullptr, Clock clock = {});
    ~TAlmForm() override;

    // Empties the memos and searches the year on the worker thread with the view's own place;
    // the memos are filled, and the view shown when they hold something, when it is done.
    // A refresh asked for while one runs replaces it.
    void RefreshDailyView(const QString& latLetter, const QString& lonLetter);
    // One body's line in the "Tänään" memo when it passes the three filters; false after a
    // place, date or hour message.
    bool CheckPlanetVisibility(const QString& name);
    // Jupiter, Mars, Venus, Saturn and the Moon; stops at the first failure message.
    void CheckPlanets();
    void SaveAlmaSettings();

    // The clock window's "A&lma": the stored hemisphere letters select the hidden buttons.
    void setHemispheres(const QString& latLetter, const QString& lonLetter);
    QString latLetter() const;
    QString lonLetter() const;
    // The settings window's "Asetusnäyttö" and "Näytä Alma -tiedot".
    void setSettingsView(bool on);
    void setDailyComputation(bool on);
    bool dailyComputation() const { return m_planetKey || m_everyKey; }
    bool computing() const { return m_worker.busy(); }
    int runsStarted() const { return m_runsStarted; }
    // The view's own place, as read at its creation.
    ObservingPlace ownPlace() const;

    QLabel* lbToday = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lbTomorrow = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* lbPlace = nullptr;
    QLabel* lbPosition = nullptr;
    QLabel* lbDif = nullptr;
    QCheckBox* cbPlanet = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* edTrans = nullptr;
    QLineEdit* edAz = nullptr;
    QLineEdit* edHc = nullptr;
    // The hidden copy of the place.
    QLineEdit* Edit1 = nullptr; // latitude degrees
    QLineEdit* Edit2 = nullptr; // latitude minutes
    QLineEdit* Edit3 = nullptr; // longitude degrees
    QLineEdit* Edit4 = nullptr; // longitude minutes
    QLineEdit* Edit5 = nullptr; // UT minus local time
    QLineEdit* edtHeight = nullptr;
    QLineEdit* edtPressure = nullptr;
    QLineEdit* edtTemperature = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "P"
    QRadioButton* RadioButton2 = nullptr; // "E"
    QRadioButton* RadioButton3 = nullptr; // "L"
    QRadioButton* RadioButton4 = nullptr; // "I"

signals:
    // The memos were filled by a finished search.
    void computed();
    // A place or date message was shown: the settings window should come up.
    void settingsWanted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void FormCreate();
    // The events of both days afresh; the planet lines stay.
    void refreshEvents(const QString& latLetter, const QString& lonLetter);
    void startRun(const DailyViewRequest& request);
    void runFinished(const DailyView& view);
    void fillMemos();
    void showQuietly();
    QDate today() const { return m_clock().date(); }

    QPointer<SkyContext> m_sky;
    Clock m_clock;
    Worker m_worker;
    std::optional<DailyViewRequest> m_next; // asked for while a search ran
    QStringList m_todayEvents, m_tomorrowEvents, m_planetLines;
    QString m_placeName;
    bool m_planetKey = false;    // "Planet" = "1" at creation
    bool m_everyKey = false;     // "Every" = "1", or the settings window's switch
    bool m_pcDifference = false; // the difference is the PC clock's ("PcTime", or none stored)
    bool m_filled = false;       // a search has filled the memos in this run of the program
    int m_runsStarted = 0;
    bool m_positioned = false;
};
