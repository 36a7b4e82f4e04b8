// The Orbisto window: the hub of the sky tools, where place, date and UT time are entered.
#pragma once

#include "sky/ObservingPlace.h"
#include "sky/ui/MaboutBox.h"

#include "sky/ui/PlaceRows.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SkyContext;

// The Orbisto window: the hub of the sky tools, where the observing place,
// date and UT time are entered. It writes them into the sky context as the
// user types, and shows what others write there; closing only hides it.
class TOrbistoForm : public QMainWindow, public PlaceRows {
    Q_OBJECT
public:
    // The PC clock: local date and time with its offset from UT.
    using Clock = std::function<QDateTime()>;
    explicit TOrbistoForm(SkyContext* sky, QWidget* parent = nullptr, Clock clock = {});
    ~TOrbistoForm() override;

    // Place list operations on "Positiot.txt" in the data folder.
    void LoadPlaceList(QComboBox* combo);
    QString FindPlace(const QString& name);
    void ApplyPlace(const QString& name);
    void SavePlace();
    void UpdateLocalTime();
    void ShowPcTime();
    void SaveOrbistoSettings();
    // Whether the UT clock button is ticking (only while the window is shown).
    bool clockTicking() const { return Timer1.isActive(); }
    void Timer1Timer();
    void showAboutBox();
    void openHelp();
    void printWindow();

    // The place as its fields hold it, and writing one into them.
    ObservingPlace place() const;
    void setPlace(const ObservingPlace& place);
    QDate date() const;
    void setDate(const QDate& date); // as if the user picked it
    QString bodyName() const;
    bool deltaFieldVisible() const;
    TMaboutBox* aboutBox() const { return m_about; }
    void createAboutBox();

    // Controls of the sky context, by their names (for tests: other windows
    // read the sky context); the place's rows are those of PlaceRows.
    QLineEdit* Edit5 = nullptr; // UT minus local time
    QDateEdit* DateTimePicker1 = nullptr;
    QCheckBox* chBChr = nullptr;
    QLineEdit* edtTime = nullptr;
    QLineEdit* edLocTime = nullptr;
    QPushButton* btClock1 = nullptr;
    QFrame* Panel4 = nullptr;
    QRadioButton* rbPcTime = nullptr;
    QRadioButton* rbOthTime = nullptr;
    QFrame* Panel5 = nullptr;
    QLineEdit* edDelta = nullptr;
    QLabel* Label9 = nullptr; // hidden: the body asked for last
    QLabel* lbWeekday = nullptr;
    QLabel* Label5 = nullptr; // "Ut aika", click to take the PC time

signals:
    // A body button set Label9; the body window shows it.
    void bodyRequested();
    void starsRequested();
    void identifyRequested();
    void almanacRequested(int year, bool beforeCommonEra);
    void updatesRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QGridLayout* buildBodyButtons();
    void connectControls();
    void buildMenu();
    void FormCreate();
    void DateTimePicker1Change();
    void Label5Click();
    void requestBody(const QString& name);
    // The controls into the sky context, and back.
    void writeContext();
    void readContext();
    QDateTime now() const;
    QString placeListPath() const;
    double differenceHours() const;

    SkyContext* m_sky;
    bool m_syncing = false;
    // Edit5 holds the PC clock's difference as ShowPcTime (or the date's summer-time switch)
    // wrote it, not one typed or taken from the place list.
    bool m_pcDifference = false;
    bool m_contextLive = false; // the fields are built and read: they go to the sky context
    Clock m_clock;
    QTimer Timer1;
    QPointer<TMaboutBox> m_about;
};

// The sky tools' help contents in the browser; a missing page is reported.
void OpenOrbistoHelp(QObject* context);
