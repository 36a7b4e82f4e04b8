/*
 * Shows the egg timer in a fixed-size window and passes the user's clicks and edits to EggTimer,
 * which holds the state. Each change there comes back through the changed signal to showView,
 * which copies the whole view into the controls. The window keeps no second timer of its own: the
 * count moves when clockSecond is called. Settings are read when the window opens or a mode is
 * clicked, and written on "&Stop" and on closing, once the timer has ended its run.
 */
#include "tools/eggtimer/ui/EggForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/eggtimer/EggTimer.h"
#include "tools/eggtimer/ui/UpDown.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kFrameWaitMs = 300;

IniFile settingsFile() { return IniFile(Settings().mainPath()); }

void setText(QLineEdit* box, const QString& text)
{
    // Rewriting an unchanged text would move the caret of a box being typed in.
    if (box->text() != text)
        box->setText(text);
}

QLineEdit* timeBox(QWidget* parent, const char* name, const QString& hint, const QString& widest)
{
    // No validator is set, so a box can hold text that is not a number; EggTimer::Start judges it.
    auto* box = Named(new QLineEdit(parent), name);
    box->setToolTip(hint);
    box->setAlignment(Qt::AlignRight);
    // The width follows the font and a sample text: the hours get "0000" because their arrows go
    // up to 1440.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(widest) + 14);
    return box;
}
} // namespace

TEggForm::TEggForm(QWidget* parent)
    : TEggForm(std::make_unique<SteadyEggClock>(), nullptr, TEggAlarm::DesktopPlayers(), parent)
{}

TEggForm::TEggForm(EggClock& clock, TEggAlarm::PlayerFactory players, QWidget* parent)
    : TEggForm(nullptr, &clock, std::move(players), parent)
{}

// One of the two clocks is given. With a null `clock` the form owns the one it waits by; otherwise
// the caller's clock must outlive the form. The initialiser of m_timer reads m_ownClock, so that
// member has to be declared before it.
TEggForm::TEggForm(std::unique_ptr<EggClock> ownClock, EggClock* clock, TEggAlarm::PlayerFactory players,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_ownClock(std::move(ownClock)),
      m_timer(std::make_unique<EggTimer>(clock ? *clock : *m_ownClock, std::move(players)))
{
    setObjectName(QStringLiteral("EggForm"));
    setWindowTitle(QStringLiteral("Munakello"));
    FormCreate();
}

TEggForm::~TEggForm()
{
    // The alarm threads wait by the clock: they end before it goes.
    m_timer.reset();
}

void TEggForm::FormCreate()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(5);
    // The four build calls create the widgets that connectControls and showView use, so they come
    // first.
    buildModeRow(grid);
    buildTimeRows(grid);
    buildAlarmRows(grid);
    buildButtons(grid);
    connectControls();

    // The controls get their texts and visibility before sizeHint is asked below, so the size is
    // measured on the window as it will open.
    showView();
    // A 120-dpi screen gets the designed 170 by 233; the layout may ask for more.
    const QScreen* s = screen();
    // At 96 dpi the scale is 0.8, which makes the designed size 136 by 186, fractions cut off.
    // Without a screen the same 0.8 is used.
    const double scale = s ? s->logicalDotsPerInch() / 120.0 : 0.8;
    const QSize designed(int(kEggWidth120 * scale), int(kEggHeight120 * scale));
    setFixedSize(sizeHint().expandedTo(designed));
}

void TEggForm::buildModeRow(QGridLayout* grid)
{
    rbStopwatch = Named(new QRadioButton(QStringLiteral("Ajanotto"), this), "rbStopwatch");
    rbAlarm = Named(new QRadioButton(QStringLiteral("Hälytys"), this), "rbAlarm");
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbStopwatch);
    modes->addButton(rbAlarm);
    rbStopwatch->setChecked(true);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(rbStopwatch);
    modeRow->addWidget(rbAlarm);
    modeRow->addStretch();
    grid->addLayout(modeRow, 0, 0, 1, 3);
}

void TEggForm::buildTimeRows(QGridLayout* grid)
{
    lbTime = Named(new QLabel(QStringLiteral("Aika"), this), "lbTime");
    lbTime->setToolTip(QStringLiteral("Tunnit, minuutit, sekunnit"));
    grid->addWidget(lbTime, 1, 0, 1, 3);

    edHours = timeBox(this, "edHours", QStringLiteral("Tunnit"), QStringLiteral("0000"));
    UpDown1 = Named(new TUpDown(edHours, 0, kEggHoursMax, this), "UpDown1");
    edMinutes = timeBox(this, "edMinutes", QStringLiteral("Minuutit"), QStringLiteral("000"));
    UpDown2 = Named(new TUpDown(edMinutes, 0, kEggMinutesMax, this), "UpDown2");
    edSeconds = timeBox(this, "edSeconds", QStringLiteral("Sekunnit"), QStringLiteral("000"));
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(1);
    timeRow->addWidget(edHours);
    timeRow->addWidget(UpDown1);
    timeRow->addSpacing(6);
    timeRow->addWidget(edMinutes);
    timeRow->addWidget(UpDown2);
    timeRow->addSpacing(6);
    timeRow->addWidget(edSeconds);
    timeRow->addStretch();
    grid->addLayout(timeRow, 2, 0, 1, 3);
}

void TEggForm::buildAlarmRows(QGridLayout* grid)
{
    cbSound = Named(new QComboBox(this), "cbSound");
    // The user may type a sound name that is not in the list; NoInsert keeps Enter from adding it
    // to the items.
    cbSound->setEditable(true);
    cbSound->setInsertPolicy(QComboBox::NoInsert);
    cbSound->setToolTip(QStringLiteral("Merkinantoääni"));
    cbSound->addItems(EggSoundItems());
    btTest = Named(new QPushButton(QStringLiteral("T"), this), "btTest");
    btTest->setToolTip(QStringLiteral("Testi"));
    btTest->setFixedWidth(btTest->fontMetrics().horizontalAdvance(QStringLiteral("T")) + 18);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(cbSound, 1);
    soundRow->addWidget(btTest);
    grid->addLayout(soundRow, 3, 0, 1, 3);

    lbRepeat = Named(new QLabel(QStringLiteral("Toistot"), this), "lbRepeat");
    lbRepeat->setToolTip(QStringLiteral("Merkinanto"));
    edRepeat = timeBox(this, "edRepeat", QStringLiteral("Äänimerkin toistokerrat"), QStringLiteral("000"));
    // Two characters are enough for the arrows' highest count, 20.
    edRepeat->setMaxLength(kEggRepetitionsLength);
    lbRepeat->setBuddy(edRepeat);
    UpDown3 = Named(new TUpDown(edRepeat, 0, kEggRepetitionsMax, this), "UpDown3");
    auto* repeatRow = new QHBoxLayout;
    repeatRow->setSpacing(1);
    repeatRow->addWidget(lbRepeat);
    repeatRow->addSpacing(4);
    repeatRow->addWidget(edRepeat);
    repeatRow->addWidget(UpDown3);
    repeatRow->addStretch();
    grid->addLayout(repeatRow, 4, 0, 1, 3);

    // The alarm's controls keep their room when the stopwatch hides them, so
    // the window does not change its size with the mode.
    for (QWidget* w : std::initializer_list<QWidget*>{cbSound, btTest, lbRepeat, edRepeat, UpDown3}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

void TEggForm::buildButtons(QGridLayout* grid)
{
    btStart = Named(new QPushButton(QStringLiteral("&Aloita"), this), "btStart");
    btStop = Named(new QPushButton(QStringLiteral("&Stop"), this), "btStop");
    btReset = Named(new QPushButton(QStringLiteral("&Nollaus"), this), "btReset");
    // As wide as their captions: three buttons share the narrow window.
    for (QPushButton* b : {btStart, btStop, btReset}) {
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
    grid->addWidget(btStart, 5, 0);
    grid->addWidget(btStop, 5, 1);
    grid->addWidget(btReset, 5, 2);
    // When the designed size is taller than the layout needs, the button row takes the spare
    // height and the rows above stay close together.
    grid->setRowStretch(5, 1);
}

void TEggForm::connectControls()
{
    // clicked comes from the user and not from setChecked, so showView can set the buttons without
    // choosing a mode again.
    connect(rbStopwatch, &QRadioButton::clicked, this, [this] { modeClick(false); });
    connect(rbAlarm, &QRadioButton::clicked, this, [this] { modeClick(true); });
    // textEdited fires for typing but not for setText, so the texts that showView writes do not
    // come back as the user's edits.
    for (QLineEdit* box : {edHours, edMinutes, edSeconds})
        connect(box, &QLineEdit::textEdited, this, &TEggForm::boxesEdited);
    for (TUpDown* arrows : {UpDown1, UpDown2})
        connect(arrows, &TUpDown::stepped, this, &TEggForm::boxesEdited);
    connect(cbSound, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_timer->setSound(text); });
    auto repetitions = [this] { m_timer->setRepetitions(edRepeat->text()); };
    connect(edRepeat, &QLineEdit::textEdited, this, repetitions);
    connect(UpDown3, &TUpDown::stepped, this, repetitions);
    connect(btStart, &QPushButton::clicked, this, &TEggForm::btStartClick);
    connect(btStop, &QPushButton::clicked, this, &TEggForm::btStopClick);
    connect(btReset, &QPushButton::clicked, this, &TEggForm::btResetClick);
    connect(btTest, &QPushButton::clicked, this, &TEggForm::btTestClick);
    connect(m_timer.get(), &EggTimer::changed, this, &TEggForm::showView);
    // The red "&Aloita" alone would leave the user guessing.
    connect(m_timer.get(), &EggTimer::startRefused, this,
            [this](const QString& why) { MessagePort::warn(why, windowTitle()); });
}

void TEggForm::showView()
{
    const EggTimer::View& v = m_timer->view();
    // The combo matters most here: its currentTextChanged also fires for changes made by the
    // program, and would send the text back through setSound in the middle of this update.
    const QSignalBlocker b1(rbStopwatch), b2(rbAlarm), b3(cbSound);
    rbStopwatch->setChecked(v.mode == EggTimer::Mode::Stopwatch);
    rbAlarm->setChecked(v.mode == EggTimer::Mode::Countdown);
    setText(edHours, v.boxes.hours);
    setText(edMinutes, v.boxes.minutes);
    setText(edSeconds, v.boxes.seconds);
    edMinutes->setReadOnly(v.minutesReadOnly);
    UpDown1->setEnabled(v.hoursArrows);
    UpDown2->setEnabled(v.minutesArrows);
    for (QWidget* w : std::initializer_list<QWidget*>{cbSound, btTest, lbRepeat, edRepeat, UpDown3})
        w->setVisible(v.alarmControls());
    // Compared first for the same reason as in setText: the caret of a sound name being typed
    // stays where it is.
    if (cbSound->currentText() != v.sound)
        cbSound->setCurrentText(v.sound);
    setText(edRepeat, v.repetitions);
    QPalette palette = btStart->palette();
    // The normal colour is taken from the form's palette, because the button's own may still hold
    // the red from an earlier call.
    palette.setColor(QPalette::ButtonText, v.startRed ? QColor(Qt::red) : this->palette().color(QPalette::ButtonText));
    btStart->setPalette(palette);
}

// Only the texts in the timer's view change here. A running count keeps its own counters, and the
// edits count from the next Start.
void TEggForm::boxesEdited() { m_timer->setBoxes({edHours->text(), edMinutes->text(), edSeconds->text()}); }

void TEggForm::showEgg(const QRect& clockWindowFrame)
{
    // An open window is only brought to the front. Going on would call Show, which ends a running
    // count and replaces unsaved edits with the stored values. A minimised window counts as
    // visible, so it has to be restored first.
    if (isVisible()) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return;
    }
    const IniFile ini = settingsFile();
    const EggPlace place = EggWindowPlace(ini.readString(EggSection(), EggPlaceKey(), QStringLiteral("-1")),
                                          clockWindowFrame.y(), clockWindowFrame.x(), clockWindowFrame.height());
    // move takes x first, so left comes before top, the reverse of the order in EggPlace.
    move(place.left, place.top);
    // Below a clock window at the screen's edge the window would be cut off.
    // Its frame is known only once shown, and on some desktops a moment later.
    PlaceOnScreen(this);
    // The timer is filled before show(), so the window appears with the stored values. Ticks have
    // no effect until showEvent marks it visible, and by then the right mode is set.
    m_timer->Show(ReadEggSettings(ini));
    show();
    raise();
    activateWindow();
    // The second look at the position, for a frame that was not known yet. The overload taking a
    // window is meant, not the one for an EggPlace. With `this` as the context the call is dropped
    // if the form is destroyed within the wait.
    QTimer::singleShot(kFrameWaitMs, this, [this] { ::KeepOnScreen(this); });
}

void TEggForm::clockSecond() { m_timer->Tick(); }

void TEggForm::modeClick(bool countdown)
{
    // The time comes from the settings file, so a time typed for one mode and not saved is gone
    // after a switch to the other and back. A click on the mode already chosen comes here too: it
    // ends a running count and loads the stored time again.
    m_timer->ChooseMode(countdown ? EggTimer::Mode::Countdown : EggTimer::Mode::Stopwatch,
                        ReadEggSettings(settingsFile()));
}

void TEggForm::btStartClick()
{
    // The boxes are sent once more, so that Start counts from exactly what they show.
    boxesEdited();
    m_timer->Start();
}

void TEggForm::btStopClick()
{
    // Stop leaves the boxes at the time reached, and that is what gets saved: a countdown stopped
    // at 0:04:30 opens with 0:04:30 next time.
    m_timer->Stop();
    saveSettings();
}

void TEggForm::btResetClick() { m_timer->Reset(); }
void TEggForm::btTestClick() { m_timer->TestSound(); }

void TEggForm::saveSettings()
{
    const IniFile ini = settingsFile();
    // EggPlace holds top before left, so y comes first. The place has its own key and is not part
    // of what WriteEggSettings writes.
    ini.writeString(EggSection(), EggPlaceKey(), FormatEggPlace({StoredPosition(this).y(), StoredPosition(this).x()}));
    WriteEggSettings(ini, m_timer->SaveValues());
}

void TEggForm::closeEvent(QCloseEvent* event)
{
    // The run and the sound end here, before the file is written; hideEvent comes only after the
    // event has been accepted.
    m_timer->Close();
    saveSettings();
    // Hidden, not destroyed: the next "Mu&nakello" shows it again.
    event->accept();
}

void TEggForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Until the first show the timer's flag is false, and a hidden window's Tick does nothing;
    // counting is possible from here on.
    m_timer->setVisible(true);
}

// Minimising can send this event as well while isVisible stays true, so the flag follows isVisible
// and is not simply cleared. After a close it is set to false a second time, which changes
// nothing.
void TEggForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window stays visible and keeps counting.
    m_timer->setVisible(isVisible());
}
