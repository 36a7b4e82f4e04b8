/*
 * Counts one second for each Tick, up as a stopwatch or down to an alarm, and keeps all that the
 * window shows in m_view. Start checks the boxes and copies them into the counters; from then on
 * Tick moves the counters and writes the boxes from them. The end of a countdown starts an alarm
 * thread, whose last steps return later as queued calls and are dropped if a newer run has begun.
 * The setters for the user's edits do not emit changed, so the window is not told of its own
 * edits.
 */
#include "tools/eggtimer/EggTimer.h"

#include "core/TextUtils.h"

namespace {
const QString kZero = QStringLiteral("0");
const QString kZeroSeconds = QStringLiteral("00");

// 5 becomes "05" and 12 stays "12"; Tick pads only the seconds this way.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A stored or typed time part: its number when the text is all digits.
bool timePart(const QString& text, int& value) { return IsAllDigits(text) && ToIntStrict(text, value); }

// What is wrong with one typed box, named by its hint; empty when it counts.
QString partProblem(const QString& name, const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString said = name + QStringLiteral(": \"") + trimmed + QStringLiteral("\" ");
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    const QString digits = negative || trimmed.startsWith(QLatin1Char('+')) ? trimmed.mid(1) : trimmed;
    if (!IsAllDigits(digits))
        return said + QStringLiteral("ei ole kokonaisluku");
    // "-0" and "-00" still mean zero, so a minus sign is refused only when some other digit
    // follows it.
    if (negative && digits.count(QLatin1Char('0')) != digits.size())
        return said + QStringLiteral("on negatiivinen, anna 0 tai enemmän");
    // A whole number the counter cannot hold.
    int value = 0;
    if (!ToIntStrict(trimmed, value))
        return said + QStringLiteral("on liian iso luku");
    return {};
}
} // namespace

QString EggStartRefusal(EggTimer::Mode mode, const EggTimes& boxes, const QString& repetitions)
{
    const std::pair<QString, QString> parts[] = {{QStringLiteral("Tunnit"), boxes.hours},
                                                 {QStringLiteral("Minuutit"), boxes.minutes},
                                                 {QStringLiteral("Sekunnit"), boxes.seconds}};
    for (const auto& [name, text] : parts) {
        const QString problem = partProblem(name, text);
        if (!problem.isEmpty())
            return problem;
    }
    // A countdown with nothing to count would run on past its end for ever.
    int h = 0, m = 0, s = 0;
    ToIntStrict(boxes.hours, h);
    ToIntStrict(boxes.minutes, m);
    ToIntStrict(boxes.seconds, s);
    // A stopwatch may start from zero and ends in no alarm, so the remaining checks are for the
    // countdown alone.
    if (mode != EggTimer::Mode::Countdown)
        return {};
    // The sum is made in 64 bits because a large number of hours times 3600 would overflow an int.
    if (qint64(h) * 3600 + qint64(m) * 60 + s < 1)
        return QStringLiteral("Hälytyksen aika on nolla: anna vähintään yksi sekunti");
    return partProblem(QStringLiteral("Toistot"), repetitions);
}

EggTimer::EggTimer(EggClock& clock, TEggAlarm::PlayerFactory players, QObject* parent)
    : QObject(parent), m_clock(clock), m_players(std::move(players))
{}

EggTimer::~EggTimer()
{
    // The alarms post to this object and read the clock: they end first.
    m_visible->store(false);
    m_host->stopAndWait();
}

void EggTimer::setBoxes(const EggTimes& boxes) { m_view.boxes = boxes; }
void EggTimer::setSound(const QString& sound) { m_view.sound = sound; }
void EggTimer::setRepetitions(const QString& repetitions) { m_view.repetitions = repetitions; }
// Alarm threads hold the same flag, so it is atomic and shared: hiding the window reaches a sound
// that is already playing.
void EggTimer::setVisible(bool visible) { m_visible->store(visible); }

void EggTimer::loadTimes(const EggTimes& stored)
{
    // Each part on its own: a part that is absent or not all digits shows
    // its zero and counts from 0.
    auto part = [](const QString& text, const QString& zero, QString& box, int& counter) {
        if (timePart(text, counter)) {
            // The text is kept as stored: "05" shows as "05" while the counter holds 5.
            box = text;
        } else {
            box = zero;
            counter = 0;
        }
    };
    part(stored.hours, kZero, m_view.boxes.hours, m_hours);
    part(stored.minutes, kZero, m_view.boxes.minutes, m_minutes);
    part(stored.seconds, kZeroSeconds, m_view.boxes.seconds, m_seconds);
    // The same time in seconds: 1 h 2 min 3 s gives 3723. Tick moves it along with the three
    // counters, and it alone decides when a countdown ends.
    m_total = qint64(m_hours) * 3600 + qint64(m_minutes) * 60 + m_seconds;
}

// Gives the controls back to the user but leaves boxes and counters alone, so the time reached
// stays on show. It emits nothing; the callers emit changed when they are done.
void EggTimer::endRun()
{
    m_view.idle = true;
    m_view.startRed = false;
    m_view.minutesReadOnly = false;
    m_view.hoursArrows = true;
    m_view.minutesArrows = true;
}

void EggTimer::Show(const EggSettings& settings)
{
    // Empty means the key is absent, and then the present sound stays: the default at the first
    // show, the last choice later. The repetitions follow the same rule.
    if (!settings.sound.isEmpty())
        m_view.sound = settings.sound;
    if (!settings.repetitions.isEmpty())
        m_view.repetitions = settings.repetitions;
    ChooseMode(settings.stopwatch ? Mode::Stopwatch : Mode::Countdown, settings);
    m_view.idle = true;
    emit changed();
}

void EggTimer::ChooseMode(Mode mode, const EggSettings& settings)
{
    // Counting on in the other direction from another mode's time would
    // never meet the end; the run ends instead.
    if (!m_view.idle)
        endRun();
    m_view.mode = mode;
    // The stored time replaces whatever the boxes hold, unsaved edits included.
    loadTimes(mode == Mode::Stopwatch ? settings.stopwatchTime : settings.countdownTime);
    m_view.hoursArrows = true;
    m_view.minutesArrows = true;
    emit changed();
}

void EggTimer::Start()
{
    // Set before the boxes are checked, so a refused start shows red too. endRun or the alarm's
    // soundEnded step turns it back.
    m_view.startRed = true;
    EggTimes& boxes = m_view.boxes;
    if (boxes.hours.isEmpty())
        boxes.hours = kZero;
    if (boxes.minutes.isEmpty())
        boxes.minutes = kZero;
    if (boxes.seconds.isEmpty())
        boxes.seconds = kZeroSeconds;
    // Taken after the empty boxes got their zeros, so the alarm later puts back "0" and not an
    // empty text.
    m_startValues = boxes;

    // A negative part, or a countdown with nothing to count, would run on
    // past its end for ever: such boxes start nothing, like non-numbers.
    const QString refusal = EggStartRefusal(m_view.mode, boxes, m_view.repetitions);
    if (refusal.isEmpty()) {
        int h = 0, m = 0, s = 0;
        ToIntStrict(boxes.hours, h);
        ToIntStrict(boxes.minutes, m);
        ToIntStrict(boxes.seconds, s);
        m_hours = h;
        m_minutes = m;
        m_seconds = s;
        m_total = qint64(h) * 3600 + qint64(m) * 60 + s;
        m_view.minutesReadOnly = true;
        m_view.hoursArrows = false;
        m_view.minutesArrows = false;
        m_view.idle = false;
        ++m_run;
    }
    // changed goes out before startRefused, so the window already shows the filled boxes and the
    // red text when the user is told why.
    emit changed();
    if (!refusal.isEmpty())
        emit startRefused(refusal);
}

void EggTimer::Tick()
{
    if (m_view.idle || !isVisible())
        return;
    EggTimes& boxes = m_view.boxes;
    if (m_view.mode == Mode::Countdown) {
        // Tested before the decrement, so the end is the tick that takes the total from 1 to 0: a
        // count from 2 seconds ends on the second Tick.
        const bool end = m_total == 1;
        --m_total;
        --m_seconds;
        if (end) {
            // No part is ever negative here, so a total of 1 means that hours and minutes are zero
            // already and only the seconds need writing.
            boxes.seconds = kZeroSeconds;
            m_view.minutesReadOnly = false;
            m_view.minutesArrows = true;
            m_view.hoursArrows = true;
            m_view.idle = true;
            // The last steps are queued calls, so they come after the two signals below even if
            // the sound ends at once. startRed stays set until then.
            startAlarm(m_view.repetitions, true);
            emit changed();
            emit alarmStarted();
            return;
        }
        // The borrow: from 1:00:00 the seconds fall to -1 and become 59, the minutes do the same,
        // and the hours drop to 0, giving 0:59:59. The minutes and hours boxes are rewritten only
        // at such a borrow.
        if (m_seconds < 0) {
            m_seconds = 59;
            if (--m_minutes < 0) {
                m_minutes = 59;
                --m_hours;
            }
            boxes.minutes = QString::number(m_minutes);
            boxes.hours = QString::number(m_hours);
        }
    } else {
        ++m_total;
        // The carry works the other way: 0:59:59 becomes 1:00:00.
        if (++m_seconds == 60) {
            m_seconds = 0;
            if (++m_minutes == 60) {
                m_minutes = 0;
                ++m_hours;
            }
            boxes.minutes = QString::number(m_minutes);
            boxes.hours = QString::number(m_hours);
        }
    }
    boxes.seconds = twoDigits(m_seconds);
    emit changed();
}

void EggTimer::Stop()
{
    endRun();
    emit changed();
}

// Only the boxes are zeroed. The counters keep their values, so in a running count the next Tick
// writes the seconds box from them again, while an idle timer's next Start reads the zeros.
void EggTimer::Reset()
{
    m_view.boxes = {kZero, kZero, kZeroSeconds};
    emit changed();
}

// Without last steps, a test changes neither the red text nor the boxes.
void EggTimer::TestSound() { startAlarm(QStringLiteral("1"), false); }

// The boxes stay as they are, so SaveValues called afterwards returns the time last shown.
// Clearing the visible flag also ends a sound that is playing.
void EggTimer::Close()
{
    endRun();
    setVisible(false);
    emit changed();
}

EggSaveValues EggTimer::SaveValues() const
{
    return {m_view.sound, m_view.repetitions, m_view.mode == Mode::Stopwatch, m_view.boxes};
}

void EggTimer::startAlarm(const QString& count, bool withLastSteps)
{
    TEggAlarm::LastSteps steps;
    if (withLastSteps) {
        // Both steps keep this number by value. If run 3's alarm is still in its pause when a new
        // start makes m_run 4, they find 3 != 4 and leave the new count alone.
        const quint64 run = m_run;
        steps.soundEnded = [this, run] {
            if (run != m_run)
                return;
            m_view.startRed = false;
            emit changed();
        };
        steps.restore = [this, run] {
            if (run != m_run)
                return;
            EggTimes& boxes = m_view.boxes;
            // A refused start stores its boxes in m_startValues without raising m_run, so an
            // earlier alarm can find a text such as "abc" here. That box is then left as it is.
            if (IsAllDigits(m_startValues.hours))
                boxes.hours = m_startValues.hours;
            if (IsAllDigits(m_startValues.minutes))
                boxes.minutes = m_startValues.minutes;
            if (IsAllDigits(m_startValues.seconds))
                boxes.seconds = m_startValues.seconds;
            m_view.idle = true;
            emit changed();
            emit restored();
        };
    }
    TEggAlarm::Start(m_host, this, m_clock, m_players, m_view.sound, count, m_visible, std::move(steps));
}
