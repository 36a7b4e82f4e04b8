/*
 * Runs the clock window from start-up to program exit. The constructor reads the settings, builds
 * the face, menu and tray icon, and connects the clock's signals; the first show then runs the
 * start-up passes. After that the minute signal drives the reminder engine and the Moon, and
 * closing the window stores its state and quits the program. Other windows are reached through
 * m_hooks, whose functions are tested before use, so the hooks must be installed before the first
 * show for the start-up passes to reach them. m_settings carries the options from the reading at
 * start to the writing at close.
 */
#include "clock/ui/MamForm.h"

#include "astro/ui/QtPhaseCanvas.h"
#include "clock/ui/AnalogClock.h"
#include "clock/ui/MamMenu.h"
#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/TextFile.h"
#include "core/ui/AppIcon.h"
#include "core/ui/WindowGeometry.h"
#include "platform/Memory.h"
#include "platform/ShellOpen.h"
#include "reminders/Alarm.h"
#include "reminders/Backup.h"
#include "reminders/ReminderFile.h"
#include "reminders/ReminderList.h"
#include "sky/SkyContext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>

TMamForm::TMamForm(QWidget* parent) : QWidget(parent), m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("MamForm"));
    setWindowTitle(QStringLiteral("Tiksuno3"));
    setWindowIcon(AppIcon());
    // Only the system menu and close: without the customize hint the window
    // manager adds minimise and maximise, and the narrow title keeps no room
    // for the caption.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setToolTip(QStringLiteral("Valikko hiiren oikealla painikkeella, tapahtumalista vasemmalla."));
    FormCreate();
}

TMamForm::~TMamForm()
{
    // The icon is a child object, deleted after this body has run; hiding it first takes it off
    // the tray before that.
    if (m_tray)
        m_tray->hide();
}

ScreenMetrics TMamForm::screenMetrics() const
{
    ScreenMetrics m;
    // A window may have no screen of its own; then the primary one counts. With neither, the
    // defaults of ScreenMetrics stand.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        m.width = s->geometry().width();
        m.height = s->geometry().height();
        m.logicalDpi = int(std::lround(s->logicalDotsPerInch()));
    }
    return m;
}

QString TMamForm::settingsPath() const { return Settings().mainPath(); }
QString TMamForm::reminderFilePath() const { return m_schedule.reminderFile(); }

int TMamForm::closedHeight() const { return MamMinimumHeight(screenMetrics()); }

// The order matters: folders and default files come before the settings are read, the settings
// before the geometry, and m_face.build() before anything that touches a control. Nothing here
// asks for the time or a hook, since both can still be replaced after construction.
void TMamForm::FormCreate()
{
    const ScreenMetrics screen = screenMetrics();
    const int width = MamWindowWidth(screen);
    InitFolders();
    CopyDefaultFiles();
    m_schedule.setReminderFile(DataFolder() + ReminderFileName());
    m_settings = ReadMamSettings(settingsPath(), screen);
    m_openHeight = m_settings.openHeight;
    // Stays 0 when the settings held no open height, so that closing can tell a default from a
    // height really stored.
    m_rememberedOpenHeight = m_settings.openHeightStored ? m_settings.openHeight : 0;

    m_face.build(this, screen.highDpi());
    setFixedWidth(width);
    setMinimumHeight(MamMinimumHeight(screen));
    resize(width, m_settings.height);
    move(m_settings.left, m_settings.top);
    PlaceOnScreen(this);
    m_face.lbUT->setVisible(m_settings.utc);
    m_face.placeDirection(m_settings.moonAz);
    // The window is not shown yet, so the flag can change without the extra show() that the menu
    // handler needs.
    if (m_settings.onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    buildPopupMenu();

    connect(m_face.AMClock1, &TAMClock::minuteTick, this, &TMamForm::minuteTick);
    // One signal feeds the other; the time argument is dropped on the way.
    connect(m_face.AMClock1, &TAMClock::secondTick, this, &TMamForm::secondTick);
    connect(m_face.AMClock1, &TAMClock::clicked, this, &TMamForm::analogClockClicked);
    connect(m_face.Image1, &TClickLabel::clicked, this, &TMamForm::toggleReminderList);
    connect(m_face.lbDay, &TClickLabel::clicked, this, &TMamForm::lbDayClick);
    // dateChanged also fires when the program sets the date, which is why AmCounter() blocks
    // signals around setDate().
    connect(m_face.DateTimePicker1, &QDateEdit::dateChanged, this, &TMamForm::DateTimePicker1Change);

    m_tray = new QSystemTrayIcon(AppIcon(), this);
    m_tray->setToolTip(QStringLiteral("Tiksuno3"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayLeftClick();
        else if (reason == QSystemTrayIcon::Context)
            trayRightClick();
    });
    m_tray->show();
    m_schedule.setEnabled(true);
}

// The menu arrives with its entries disabled. Those this window serves itself are enabled here;
// the others wait for setMenuHandler() calls from outside.
void TMamForm::buildPopupMenu()
{
    PopupMenu1 = BuildClockMenu(this);
    QAction* onTop = menuAction(ClockMenu::OnTop);
    onTop->setEnabled(true);
    onTop->setCheckable(true);
    // Set before the connection below, so that the stored state does not run the toggled handler.
    onTop->setChecked(m_settings.onTop);
    onTop->setVisible(false);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        // Changing a window flag hides the window, so its visibility is read first and restored
        // afterwards. That show() brings another showEvent(), where m_startupPassesDone keeps the
        // start-up passes from repeating.
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show();
    });
    setMenuHandler(ClockMenu::ReminderList, [this] { toggleReminderList(); });
    setMenuHandler(ClockMenu::Help, [this] { openReadMe(); });
    setMenuHandler(ClockMenu::Close, [this] { close(); });
}

QAction* TMamForm::menuAction(const QString& objectName) const { return PopupMenu1->findChild<QAction*>(objectName); }

QAction* TMamForm::menuAction(ClockMenu entry) const { return menuAction(ClockMenuName(entry)); }

void TMamForm::setMenuHandler(ClockMenu entry, std::function<void()> handler)
{
    QAction* a = menuAction(entry);
    // Drops the earlier connection to this window; otherwise a second handler for the same entry
    // would run along with the first.
    a->disconnect(this);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

void TMamForm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

void TMamForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_face.layoutMemo(width(), height());
}

// showNormal() covers both a hidden and a minimised window; raising and activating then bring it
// in front of the others.
void TMamForm::trayLeftClick()
{
    showNormal();
    raise();
    activateWindow();
}

void TMamForm::trayRightClick() { putAway(); }

namespace {
std::function<bool()>& trayCheck()
{
    // Made at first use and handed out by reference, so the setter can assign to it. While it is
    // empty, the toolkit's answer is used.
    static std::function<bool()> check;
    return check;
}
} // namespace

bool TMamForm::trayAvailable() { return trayCheck() ? trayCheck()() : QSystemTrayIcon::isSystemTrayAvailable(); }

void TMamForm::setTrayAvailableCheck(std::function<bool()> check) { trayCheck() = std::move(check); }

void TMamForm::putAway()
{
    // A hidden window with no tray icon to click could only come back by
    // starting the program again.
    if (trayAvailable() && m_tray && m_tray->isVisible())
        hide();
    else
        showMinimized();
}

void TMamForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_startupPassesDone) {
        // Set before the passes run, so that a show event arriving during them does not start them
        // again.
        m_startupPassesDone = true;
        runStartupPasses();
    }
}

// The guard against repetition is in showEvent(), not here; a direct call runs every step again.
void TMamForm::runStartupPasses()
{
    m_schedule.startEngine();
    // The stored sound and count must reach the engine before AmCounter(), which copies the
    // engine's values back into m_settings and would overwrite them.
    m_schedule.engine().lastAlarmSound = m_settings.sound;
    m_schedule.engine().lastAlarmCount = m_settings.maxCount;
    if (m_hooks.alarmColours)
        m_hooks.alarmColours(m_settings.mcolor, m_settings.tcolor);
    // Alarm threads must be gone before the program's objects are.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { TAlarm::StopAll(); });
    loadStartupText();
    AmCounter();
    if (m_createDailyView)
        m_createDailyView();
    refreshMoon();
    const QStringList report = m_schedule.rollPastYearly(now().date());
    if (!report.isEmpty() && m_hooks.report)
        m_hooks.report(report);
    if (m_settings.planet && m_checkPlanets)
        m_checkPlanets();
}

void TMamForm::setDailyViewSteps(std::function<void()> create, std::function<void()> checkPlanets)
{
    m_createDailyView = std::move(create);
    m_checkPlanets = std::move(checkPlanets);
}

// Three cases: no file leaves the memo alone, "Calendar" stands for the reminder list, and
// anything else is read as a text file. A file that cannot be read leaves the memo unchanged,
// without a notice.
void TMamForm::loadStartupText()
{
    const QString file = m_settings.file;
    if (file.isEmpty() || file == QStringLiteral("lbFile"))
        return;
    if (file == QStringLiteral("Calendar")) {
        // Heights from 231 up count as open, the same limit as in toggleReminderList().
        if (m_settings.storedHeight > 230)
            fillReminderList();
        return;
    }
    const TextFileContent text = ReadTextFile(file);
    if (text.ok)
        m_face.Memo1->setPlainText(text.lines.join(QLatin1Char('\n')));
}

// m_schedule decides which steps are due in this minute. When both are, the engine pass comes
// before the Moon.
void TMamForm::minuteTick(int minute)
{
    const ClockSchedule::MinuteSteps steps = m_schedule.minuteSteps(minute);
    if (steps.pass)
        AmCounter();
    if (steps.moon)
        refreshMoon();
}

// Refreshes the time, date and weekday, then runs one reminder pass. Without an alarmPass hook the
// display is still brought up to date.
void TMamForm::AmCounter()
{
    refreshDigitalTime();
    const QDate today = now().date();
    {
        // Setting today's date is not the user's pick: no list opens.
        const QSignalBlocker quiet(m_face.DateTimePicker1);
        m_face.DateTimePicker1->setDate(today);
    }
    // Replaces the weekday of a date the user may have picked, so the label and the picker return
    // to today together.
    m_face.lbDay->setText(WeekdayLabelText(today));

    if (!m_hooks.alarmPass)
        return;
    // The hook supplies the alarm actions and calls back with them, so this window does not need
    // to know how an alarm is shown.
    m_hooks.alarmPass([this](AlarmActions& actions) { m_schedule.pass(now(), actions); });
    m_settings.sound = m_schedule.engine().lastAlarmSound;
    m_settings.maxCount = m_schedule.engine().lastAlarmCount;
    ReturnFreeMemory();
}

void TMamForm::refreshDigitalTime()
{
    // Just this text follows the UTC option; the date and weekday keep the date of now(). At 15:30
    // in a zone two hours ahead, the field reads 13:30.
    const QDateTime t = m_settings.utc ? now().toUTC() : now();
    m_face.edTime->setText(t.time().toString(QStringLiteral("HH:mm")));
}

void TMamForm::setUtcMode(bool utc)
{
    m_settings.utc = utc;
    m_face.lbUT->setVisible(utc);
    refreshDigitalTime();
}

// Nothing changes on screen at once; fillReminderList() applies calScr the next time it fills the
// memo.
void TMamForm::setScrollBarOptions(bool memo, bool calendar)
{
    m_settings.memoScr = memo;
    m_settings.calScr = calendar;
}

// One value is used at the next opening, the other is written when the window closes; both must
// change or the new height would be lost at exit.
void TMamForm::setOpenHeight(int height)
{
    m_openHeight = height;
    m_rememberedOpenHeight = height;
}

void TMamForm::setMoonDegrees(bool degrees)
{
    // Stored before refreshMoon(), which passes the flag on when it computes the direction text.
    m_settings.moonAz = degrees;
    m_face.placeDirection(degrees);
    refreshMoon();
}

void TMamForm::refreshMoon()
{
    const ObservingPlace place = m_sky ? m_sky->place() : DefaultPlace();
    const bool beforeCommonEra = m_sky && m_sky->beforeCommonEra();
    m_moon = ComputeMoonDisplay(now().toUTC(), place, beforeCommonEra, m_settings.moonAz);
    m_face.lbAlt->setText(m_moon.altitudeText);
    m_face.lbAz->setText(m_moon.directionText);
    // Rendered at the label's own size because the label paints without scaling, and on the
    // panel's colour so that the edges blend in.
    const QImage picture =
        MoonPhaseImage(QString::fromStdString(m_moon.percentText), QString::fromStdString(m_moon.phaseText),
                       m_face.Image1->size(), m_face.Panel1->palette().color(QPalette::Window));
    m_face.Image1->setPixmap(QPixmap::fromImage(picture));
}

// At 231 or more the list counts as open: its height is kept and the window shrinks. A list closed
// at 300 therefore asks for 300 again next time.
void TMamForm::toggleReminderList()
{
    if (height() >= 231) {
        m_openHeight = height();
        m_rememberedOpenHeight = m_openHeight;
        resize(width(), closedHeight());
        return;
    }
    fillReminderList();
}

void TMamForm::fillReminderList()
{
    const bool highDpi = screenMetrics().highDpi();
    // A window this high is closed instead. toggleReminderList() calls in with at most 230, so
    // from there the opening branch is taken.
    if (height() >= 250) {
        m_openHeight = height();
        m_rememberedOpenHeight = m_openHeight;
        resize(width(), highDpi ? 224 : 196);
    } else {
        m_face.Memo1->clear();
        resize(width(), std::max(m_openHeight, minimumHeight()));
    }
    // Tests the height after the resize. The closing targets, 196 and 224, both end here, and so
    // does an opening that stays that low; the reminder file is then not read.
    if (height() <= 224)
        return;
    const Qt::ScrollBarPolicy bars = m_settings.calScr ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_face.Memo1->setVerticalScrollBarPolicy(bars);
    m_face.Memo1->setHorizontalScrollBarPolicy(bars);
    // The file is read afresh at each opening, so the list follows edits made in the meantime.
    const QStringList lines = FillReminderList(ReadTextLines(reminderFilePath()), now().date(),
                                               m_settings.listLineWidth, m_settings.listLineLimit);
    m_face.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMamForm::DateTimePicker1Change()
{
    if (!m_hooks.dayList)
        return;
    const QDate picked = m_face.DateTimePicker1->date();
    // The weekday follows the picked date only if a list opened. When the hook closed a list
    // instead, the label keeps its text.
    if (m_hooks.dayList(reminderFilePath(), picked))
        m_face.lbDay->setText(WeekdayLabelText(picked));
}

void TMamForm::lbDayClick()
{
    if (m_hooks.weekList)
        m_hooks.weekList(reminderFilePath(), m_face.lbDay->text(), m_face.DateTimePicker1->date());
}

void TMamForm::openReadMe()
{
    const QString readMe = FindDataFile(QStringLiteral("Lueminut.txt"));
    if (!m_hooks.notice)
        return;
    if (readMe.isEmpty()) {
        m_hooks.notice(QStringLiteral("Tiedostoa ei löydy Lueminut.txt"));
        return;
    }
    // The notice function is copied into the callback, so a later call does not depend on m_hooks.
    OpenWithDesktop(DocumentTarget(readMe), this,
                    [notice = m_hooks.notice] { notice(QStringLiteral("Ei voida nyt aukaista")); });
}

void TMamForm::closeEvent(QCloseEvent* event)
{
    // quit() below can close the windows once more; that second event is accepted without writing
    // the settings or making the backup again.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    MamCloseState st;
    st.top = StoredPosition(this).y();
    st.left = StoredPosition(this).x();
    st.height = height();
    st.openHeight = m_rememberedOpenHeight;
    st.sound = m_schedule.engine().lastAlarmSound;
    st.maxCount = m_schedule.engine().lastAlarmCount;
    st.mcolor = m_settings.mcolor;
    st.tcolor = m_settings.tcolor;
    st.file = m_settings.file;
    st.utc = m_settings.utc;
    const QAction* onTop = menuAction(ClockMenu::OnTop);
    // Read from the menu entry because its toggled handler does not update m_settings.onTop. The
    // check mark counts even though the entry is invisible.
    st.onTop = onTop && onTop->isChecked();
    WriteMamSettings(settingsPath(), screenMetrics(), st);

    const QString backup = IniFile(settingsPath()).readString(QStringLiteral("MamForm"), QStringLiteral("Backup"), {});
    // A failed backup is reported, but it does not stop the closing.
    if (AutoBackupReminderFile(backup, DataFolder()) == AutoBackupResult::Failed && m_hooks.notice)
        m_hooks.notice(QStringLiteral("Varmuuskopiota ei voitu ottaa"));

    m_schedule.setEnabled(false);
    if (m_tray)
        m_tray->hide();
    event->accept();
    // Ends the program even if other windows are still open. The aboutToQuit handler from
    // runStartupPasses() then stops the alarm threads.
    QApplication::quit();
}
