#include "reminders/MamForm.h"

#include "astro/QtPhaseCanvas.h"
#include "core/AppFolders.h"
#include "core/AppIcon.h"
#include "core/DateUtils.h"
#include "core/Form3.h"
#include "core/IniFile.h"
#include "core/ShellOpen.h"
#include "core/TextFile.h"
#include "reminders/Alarm.h"
#include "reminders/AlarmDriver.h"
#include "reminders/AnalogClock.h"
#include "reminders/Backup.h"
#include "reminders/BckForm.h"
#include "reminders/CalForm.h"
#include "reminders/MessForm.h"
#include "reminders/ReminderFile.h"
#include "reminders/ReminderList.h"
#include "tools/timecheck/TimeForm.h"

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

namespace {
QPointer<TMamForm> g_mamForm;

// The pop-up menu in its order; an empty name is a separator.
struct MenuEntry {
    const char16_t* caption;
    const char* name;
};
const MenuEntry kMenu[] = {
    {u"&Muistutukset", "Muistutukset1"},
    {u"A&lma", "Alma1"},
    {u"&Almanakka", "Almanakka1"},
    {u"R&ahix", "Rahix1"},
    {u"E&ditori", "Editori1"},
    {u"&Kansix", "Kansix1"},
    {u"&Konversiot", "Konversiot1"},
    {u"Orbi&sto", "Orbisto1"},
    {u"Rade&riv3", "Raderiv31"},
    {u"Mu&nakello", "Munakello1"},
    {nullptr, nullptr},
    {u"As&etukset", "Asetukset1"},
    {nullptr, nullptr},
    {u"Varmuusko&pio", "Varmuuskopio1"},
    {u"Tark&ista aika", "Tarkistaaika1"},
    {u"M&uistutuslista", "Muistutuslista1"},
    {nullptr, nullptr},
    {u"O&hjeet", "Ohjeet1"},
    {u"Päivit&ys", "Paivitys1"},
    {u"P&äällimmäisenä", "OnTop1"},
    {u"Tieto&ja", "Tietoja1"},
    {u"Sul&je", "Sulje1"},
};

} // namespace

TMamForm* MamForm() { return g_mamForm; }

TMamForm::TMamForm(QWidget* parent)
    : QWidget(parent), m_now([] { return QDateTime::currentDateTime(); }), m_place([] { return DefaultPlace(); }),
      m_beforeCommonEra([] { return false; })
{
    g_mamForm = this;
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
QString TMamForm::reminderFilePath() const { return DataFolder() + ReminderFileName(); }
int TMamForm::closedHeight() const { return MamMinimumHeight(screenMetrics()); }

void TMamForm::FormCreate()
{
    const ScreenMetrics screen = screenMetrics();
    const int width = MamWindowWidth(screen);
    InitFolders();
    CopyDefaultFiles();
    m_settings = ReadMamSettings(settingsPath(), screen);
    m_openHeight = m_settings.openHeight;
    m_rememberedOpenHeight = m_settings.openHeightStored ? m_settings.openHeight : 0;

    m_face.build(this, screen.highDpi());
    setFixedWidth(width);
    setMinimumHeight(MamMinimumHeight(screen));
    resize(width, m_settings.height);
    move(m_settings.left, m_settings.top);
    m_face.lbUT->setVisible(m_settings.utc);
    m_face.placeDirection(m_settings.moonAz);
    if (m_settings.onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    buildPopupMenu();

    connect(m_face.AMClock1, &TAMClock::minuteTick, this, &TMamForm::minuteTick);
    connect(m_face.AMClock1, &TAMClock::clicked, this, [] {
        // The hint offers a correction over the internet: the time check window does it.
        TimeForm()->show();
        TimeForm()->raise();
    });
    connect(m_face.Image1, &TClickLabel::clicked, this, &TMamForm::toggleReminderList);
    connect(m_face.lbDay, &TClickLabel::clicked, this, &TMamForm::lbDayClick);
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
    m_reminderCheckEnabled = true;
}

void TMamForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry& e : kMenu) {
        if (!e.caption) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* a = PopupMenu1->addAction(QString::fromUtf16(e.caption));
        a->setObjectName(QLatin1String(e.name));
        // Entries whose windows are not part of the program yet stay disabled.
        a->setEnabled(false);
    }
    QAction* onTop = menuAction(QStringLiteral("OnTop1"));
    onTop->setEnabled(true);
    onTop->setCheckable(true);
    onTop->setChecked(m_settings.onTop);
    onTop->setVisible(false);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show();
    });
    setMenuHandler(QStringLiteral("Varmuuskopio1"), [this] {
        auto* form = new TBckForm(this);
        form->show();
    });
    setMenuHandler(QStringLiteral("Tarkistaaika1"), [] {
        TimeForm()->show();
        TimeForm()->raise();
    });
    setMenuHandler(QStringLiteral("Muistutuslista1"), [this] { toggleReminderList(); });
    setMenuHandler(QStringLiteral("Ohjeet1"), [this] { openReadMe(); });
    setMenuHandler(QStringLiteral("Sulje1"), [this] { close(); });
}

QAction* TMamForm::menuAction(const QString& objectName) const { return PopupMenu1->findChild<QAction*>(objectName); }

void TMamForm::setMenuHandler(const QString& objectName, std::function<void()> handler)
{
    QAction* a = menuAction(objectName);
    if (!a)
        return;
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

void TMamForm::trayLeftClick()
{
    showNormal();
    raise();
    activateWindow();
}

void TMamForm::trayRightClick() { hide(); }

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
    loadStartupText();
    AmCounter();
    refreshMoon();
    const RollResult rolled = RollPastYearly(reminderFilePath(), now().date());
    if (!rolled.report.isEmpty()) {
        Form3()->showOutput();
        for (const QString& line : rolled.report)
            Form3()->addLine(line);
    }
}

void TMamForm::loadStartupText()
{
    const QString file = m_settings.file;
    if (file.isEmpty() || file == QStringLiteral("lbFile"))
        return;
    if (file == QStringLiteral("Calendar")) {
        if (m_settings.storedHeight > 230)
            fillReminderList();
        return;
    }
    const TextFileContent text = ReadTextFile(file);
    if (text.ok)
        m_face.Memo1->setPlainText(text.lines.join(QLatin1Char('\n')));
}

void TMamForm::minuteTick(int minute)
{
    if (m_reminderCheckEnabled)
        AmCounter();
    if (minute % 10 == 0)
        refreshMoon();
}

void TMamForm::AmCounter()
{
    refreshDigitalTime();
    const QDate today = now().date();
    {
        // Setting today's date is not the user's pick: no list opens.
        const QSignalBlocker quiet(m_face.DateTimePicker1);
        m_face.DateTimePicker1->setDate(today);
    }
    m_face.lbDay->setText(WeekdayLabelText(today));

    m_engine.checkEnabled = m_reminderCheckEnabled;
    UiAlarmActions actions;
    RunReminderPass(reminderFilePath(), now(), m_engine, actions);
    m_reminderCheckEnabled = m_reminderCheckEnabled && m_engine.checkEnabled;
    m_settings.sound = m_engine.lastAlarmSound;
    m_settings.maxCount = m_engine.lastAlarmCount;
    actions.showPendingErrors();
}

void TMamForm::refreshDigitalTime()
{
    const QDateTime t = m_settings.utc ? now().toUTC() : now();
    m_face.edTime->setText(t.time().toString(QStringLiteral("HH:mm")));
}

void TMamForm::setUtcMode(bool utc)
{
    m_settings.utc = utc;
    m_face.lbUT->setVisible(utc);
    refreshDigitalTime();
}

void TMamForm::setScrollBarOptions(bool memo, bool calendar)
{
    m_settings.memoScr = memo;
    m_settings.calScr = calendar;
}

void TMamForm::setOpenHeight(int height)
{
    m_openHeight = height;
    m_rememberedOpenHeight = height;
}

void TMamForm::setMoonDegrees(bool degrees)
{
    m_settings.moonAz = degrees;
    m_face.placeDirection(degrees);
    refreshMoon();
}

void TMamForm::refreshMoon()
{
    m_moon = ComputeMoonDisplay(now().toUTC(), m_place(), m_beforeCommonEra(), m_settings.moonAz);
    m_face.lbAlt->setText(m_moon.altitudeText);
    m_face.lbAz->setText(m_moon.directionText);
    const QImage picture =
        MoonPhaseImage(QString::fromStdString(m_moon.percentText), QString::fromStdString(m_moon.phaseText),
                       m_face.Image1->size(), m_face.Panel1->palette().color(QPalette::Window));
    m_face.Image1->setPixmap(QPixmap::fromImage(picture));
}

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
    if (height() >= 250) {
        m_openHeight = height();
        m_rememberedOpenHeight = m_openHeight;
        resize(width(), highDpi ? 224 : 196);
    } else {
        m_face.Memo1->clear();
        resize(width(), std::max(m_openHeight, minimumHeight()));
    }
    if (height() <= 224)
        return;
    const Qt::ScrollBarPolicy bars = m_settings.calScr ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_face.Memo1->setVerticalScrollBarPolicy(bars);
    m_face.Memo1->setHorizontalScrollBarPolicy(bars);
    const QStringList lines = FillReminderList(ReadTextLines(reminderFilePath()), now().date(),
                                               m_settings.listLineWidth, m_settings.listLineLimit);
    m_face.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMamForm::DateTimePicker1Change()
{
    TCalForm* cal = CalForm();
    if (cal->isVisible()) {
        cal->close();
        return;
    }
    const QDate picked = m_face.DateTimePicker1->date();
    m_face.lbDay->setText(WeekdayLabelText(picked));
    cal->ListDay(reminderFilePath(), picked, false);
}

void TMamForm::lbDayClick()
{
    CalForm()->ListWeek(reminderFilePath(), m_face.lbDay->text(), m_face.DateTimePicker1->date());
}

void TMamForm::openReadMe()
{
    const QString readMe = FindDataFile(QStringLiteral("Lueminut.txt"));
    if (readMe.isEmpty()) {
        PostNotice(QStringLiteral("Tiedostoa ei löydy Lueminut.txt"));
        return;
    }
    if (!OpenDocument(readMe))
        PostNotice(QStringLiteral("Ei voida nyt aukaista"));
}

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
    st.sound = m_engine.lastAlarmSound;
    st.maxCount = m_engine.lastAlarmCount;
    st.mcolor = m_settings.mcolor;
    st.tcolor = m_settings.tcolor;
    st.file = m_settings.file;
    st.utc = m_settings.utc;
    const QAction* onTop = menuAction(QStringLiteral("OnTop1"));
    st.onTop = onTop && onTop->isChecked();
    WriteMamSettings(settingsPath(), screenMetrics(), st);

    const QString backup = IniFile(settingsPath()).readString(QStringLiteral("MamForm"), QStringLiteral("Backup"), {});
    if (AutoBackupReminderFile(backup, DataFolder()) == AutoBackupResult::Failed)
        PostNotice(QStringLiteral("Varmuuskopiota ei voitu ottaa"));

    m_reminderCheckEnabled = false;
    if (m_tray)
        m_tray->hide();
    event->accept();
    QApplication::quit();
}
