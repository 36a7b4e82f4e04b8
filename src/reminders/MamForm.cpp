#include "reminders/MamForm.h"

#include "core/AppFolders.h"
#include "core/AppIcon.h"
#include "core/Form3.h"
#include "reminders/Alarm.h"
#include "reminders/AlarmDriver.h"
#include "reminders/MessForm.h"
#include "reminders/ReminderFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

TMamForm::TMamForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MamForm"));
    setWindowTitle(QStringLiteral("Tiksuno3"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setToolTip(QStringLiteral("Valikko hiiren oikealla painikkeella, tapahtumalista vasemmalla."));
    FormCreate();
}

TMamForm::~TMamForm()
{
    if (m_tray)
        m_tray->hide();
}

ScreenMetrics TMamForm::screenMetrics() const
{
    ScreenMetrics m;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        m.width = s->geometry().width();
        m.height = s->geometry().height();
        m.logicalDpi = int(std::lround(s->logicalDotsPerInch()));
    }
    return m;
}

QString TMamForm::settingsPath() const { return DataFolder() + QStringLiteral("settings.ini"); }

void TMamForm::FormCreate()
{
    const ScreenMetrics screen = screenMetrics();
    const int width = MamWindowWidth(screen);
    InitFolders();
    CopyDefaultFiles();
    m_settings = ReadMamSettings(settingsPath(), screen);
    m_rememberedOpenHeight = m_settings.openHeightStored ? m_settings.openHeight : 0;
    setFixedWidth(width);
    setMinimumHeight(MamMinimumHeight(screen));
    resize(width, m_settings.height);
    move(m_settings.left, m_settings.top);
    if (m_settings.onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    buildPopupMenu();

    m_tray = new QSystemTrayIcon(AppIcon(), this);
    m_tray->setToolTip(QStringLiteral("Tiksuno3"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayLeftClick();
        else if (reason == QSystemTrayIcon::Context)
            trayRightClick();
    });
    m_tray->show();
    m_reminderCheckEnabled = true;
}

void TMamForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Entries whose windows are not built yet stay disabled.
    const char16_t* const pending[] = {u"&Muistutukset", u"A&lma", u"&Almanakka", u"R&ahix", u"E&ditori",
                                       u"&Kansix", u"&Konversiot", u"Orbi&sto", u"Rade&riv3", u"Mu&nakello"};
    for (const char16_t* caption : pending)
        PopupMenu1->addAction(QString::fromUtf16(caption))->setEnabled(false);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("As&etukset"))->setEnabled(false);
    PopupMenu1->addSeparator();
    for (const char16_t* caption : {u"Varmuusko&pio", u"Tark&ista aika", u"M&uistutuslista"})
        PopupMenu1->addAction(QString::fromUtf16(caption))->setEnabled(false);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("O&hjeet"))->setEnabled(false);
    PopupMenu1->addAction(QStringLiteral("Päivit&ys"))->setEnabled(false);
    QAction* onTop = PopupMenu1->addAction(QStringLiteral("P&äällimmäisenä"));
    onTop->setObjectName(QStringLiteral("OnTop1"));
    onTop->setCheckable(true);
    onTop->setChecked(m_settings.onTop);
    onTop->setVisible(false);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show();
    });
    PopupMenu1->addAction(QStringLiteral("Tieto&ja"))->setEnabled(false);
    QAction* quit = PopupMenu1->addAction(QStringLiteral("Sul&je"));
    quit->setObjectName(QStringLiteral("Sulje1"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TMamForm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

void TMamForm::trayLeftClick()
{
    showNormal();
    raise();
    activateWindow();
}

void TMamForm::trayRightClick() { hide(); }

void TMamForm::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    MamCloseState st;
    st.top = y();
    st.left = x();
    st.height = height();
    st.openHeight = m_rememberedOpenHeight;
    st.sound = m_settings.sound;
    st.maxCount = m_settings.maxCount;
    st.mcolor = m_settings.mcolor;
    st.tcolor = m_settings.tcolor;
    st.file = m_settings.file;
    st.utc = m_settings.utc;
    const QAction* onTop = PopupMenu1->findChild<QAction*>(QStringLiteral("OnTop1"));
    st.onTop = onTop && onTop->isChecked();
    WriteMamSettings(settingsPath(), screenMetrics(), st);
    m_reminderCheckEnabled = false;
    if (m_tray)
        m_tray->hide();
    event->accept();
    QApplication::quit();
}

// --- Reminder engine ------------------------------------------------------
// Until the analog clock raises the minute event, a timer aligned to the
// wall-clock minute drives the passes.

QString TMamForm::reminderFilePath() const { return DataFolder() + ReminderFileName(); }

void TMamForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_startupPassesDone) {
        m_startupPassesDone = true;
        runStartupPasses();
    }
}

void TMamForm::runStartupPasses()
{
    MigrateReminderFile(reminderFilePath());
    m_reminderCheckEnabled = true;
    m_engine.lastAlarmSound = m_settings.sound;
    m_engine.lastAlarmCount = m_settings.maxCount;
    MessForm()->setColors(m_settings.mcolor, m_settings.tcolor);
    // Alarm threads must be gone before the program's objects are.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { TAlarm::StopAll(); });
    AmCounter();
    const RollResult rolled = RollPastYearly(reminderFilePath(), QDate::currentDate());
    if (!rolled.report.isEmpty()) {
        Form3()->showOutput();
        for (const QString& line : rolled.report)
            Form3()->addLine(line);
    }
    scheduleMinuteTick();
}

void TMamForm::scheduleMinuteTick()
{
    if (!m_minuteTimer) {
        m_minuteTimer = new QTimer(this);
        m_minuteTimer->setSingleShot(true);
        m_minuteTimer->setTimerType(Qt::PreciseTimer);
        connect(m_minuteTimer, &QTimer::timeout, this, &TMamForm::minuteTick);
    }
    // A little past the turn of the minute, so the pass sees the new minute.
    const int msIntoMinute = QTime::currentTime().msecsSinceStartOfDay() % 60000;
    m_minuteTimer->start(60000 - msIntoMinute + 50);
}

void TMamForm::minuteTick()
{
    if (m_reminderCheckEnabled)
        AmCounter();
    scheduleMinuteTick();
}

void TMamForm::AmCounter()
{
    m_engine.checkEnabled = m_reminderCheckEnabled;
    UiAlarmActions actions;
    RunReminderPass(reminderFilePath(), QDateTime::currentDateTime(), m_engine, actions);
    m_reminderCheckEnabled = m_reminderCheckEnabled && m_engine.checkEnabled;
    m_settings.sound = m_engine.lastAlarmSound;
    m_settings.maxCount = m_engine.lastAlarmCount;
    actions.showPendingErrors();
}
// --- end of reminder engine -------------------------------------------------
