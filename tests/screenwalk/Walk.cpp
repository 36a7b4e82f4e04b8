/*
 * Opens a program's windows step by step inside a running Qt application and judges the frames the
 * window manager gave them, as the X server reports them through XTree. run makes up to two passes
 * of openOnce, which waits in settle, judges in problems, prints in report, takes a screenshot and
 * then closes or keeps what the step opened. The list that settle fills is what the later stages
 * work from. Waiting happens in nested event loops, so the program stays alive meanwhile and its
 * state may change across a wait.
 */
#include "Walk.h"
#include "XTree.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// Generous: the walk runs under sanitizers on a shared machine.
constexpr int kDeadlineMs = 20000;
// How long a frame must stay put before it counts: the window manager and the
// program may still move a window just after it is mapped.
// TIKSU_WALK_STABLE_MS sets another time.
int stableMs()
{
    bool ok = false;
    // ok stays false when the variable is unset or no number, so both give 200 ms, as do zero and
    // negative values.
    const int ms = qEnvironmentVariableIntValue("TIKSU_WALK_STABLE_MS", &ok);
    return ok && ms > 0 ? ms : 200;
}
// Pause between two looks at the windows. With 200 ms of stillness asked for, a frame is read
// about five more times at most before it counts, fewer when xwininfo is slow.
constexpr int kPollMs = 40;
constexpr int kSecondLooks = 2;
constexpr int kSecondLookMs = 700;

// Waits in an event loop and not in a sleep: windows are mapped, moved, painted and closed only
// while events are handled.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Flushed line by line, so that what was reported before a crash or a kill is not lost in the
// buffer.
void say(const QString& line) { std::fprintf(stdout, "%s\n", qPrintable(line)), std::fflush(stdout); }

// Makes a step's name fit for a file name: "Open Map/2" becomes "open-map-2". Different names can
// give the same slug; the running number in shoot keeps their files apart.
QString slug(const QString& what)
{
    QString s;
    for (const QChar c : what)
        s += c.isLetterOrNumber() ? c.toLower() : QLatin1Char('-');
    return s;
}

bool managedKind(const QWidget* w)
{
    // Windows of these kinds get no frame from a window manager. Were they let through, settle
    // would wait for their frames until its deadline.
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           !w->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}
} // namespace

QList<QWidget*> ShownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && managedKind(w))
            shown.append(w);
    return shown;
}

QWidget* TopWindow(const QString& objectName)
{
    // A window closed and made again may still wait for its deletion.
    QWidget* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != objectName)
            continue;
        if (w->isVisible())
            return w;
        hidden = hidden ? hidden : w;
    }
    // Reached when no visible window has the name, so the result is a hidden one or null and a
    // caller has to test for both.
    return hidden;
}

Walk::Walk(const QRect& screen, const QString& tag, const QString& shots) : m_screen(screen), m_tag(tag), m_shots(shots)
{
    if (!m_shots.isEmpty())
        QDir().mkpath(m_shots);
}

void Walk::fail(const QString& text)
{
    ++m_failures;
    say(QStringLiteral("FAIL ") + text);
}

void Walk::run(const Step& step)
{
    // TIKSU_WALK_ONLY=text walks only the steps whose names hold it, and the
    // windows they are opened from.
    const QString only = qEnvironmentVariable("TIKSU_WALK_ONLY");
    // A case-sensitive match on any part of the name. Steps marked keep run whatever they are
    // called.
    if (!only.isEmpty() && !step.keep && !step.what.contains(only))
        return;
    // The second pass shows whether the window also comes up well after it has been closed once.
    // Wrong frames in the first pass do not stop the second; a modal step whose inspection has not
    // finished in time does.
    for (int pass = 1; pass <= 2; ++pass)
        if (!openOnce(step, pass))
            return;
}

bool Walk::openOnce(const Step& step, int pass)
{
    // Between two clicks of a user the main loop deletes what closing let go;
    // the walk's own waits run in nested loops, which leave that to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Noted before anything opens, so that windows already there, such as an anchor kept by an
    // earlier step, are not closed along with this step's own.
    const QList<QWidget*> before = ShownWindows();
    bool done = false;
    QList<Shown> shown;
    const auto inspect = [&] {
        if (settle(step, shown)) {
            // A window manager slow to finish its own placing is given a
            // while longer before a wrong frame counts.
            QMap<QString, QString> wrong = problems(step, shown);
            // At most two more looks, each after 700 ms and a new settle, and none once the frames
            // are right.
            for (int again = 0; again < kSecondLooks && !wrong.isEmpty(); ++again) {
                pause(kSecondLookMs);
                // settle has already reported this failure; the findings of the look before stay
                // in wrong and are reported below.
                if (!settle(step, shown))
                    break;
                wrong = problems(step, shown);
            }
            report(step, pass, shown, wrong);
            // Must come before the closing below, while the windows are still up.
            shoot(step, pass);
        }
        // Also done when settle has timed out: it then hands over its last listing, and the
        // windows in it still have to go.
        QList<Shown> opened;
        for (const Shown& s : shown)
            if (!s.widget || !before.contains(s.widget.data()))
                opened.append(s);
        // The first pass closes even a window to be kept, so that the second can open it anew. Of
        // the windows left open, only the program's own are remembered for closeKept.
        if (pass == 1 || !step.keep) {
            close(opened);
        } else {
            for (const Shown& s : opened)
                if (s.widget)
                    m_kept.append(s.widget);
        }
        done = true;
    };
    if (step.modal) {
        // The window's own event loop runs the inspection and its closing.
        QTimer::singleShot(0, qApp, inspect);
        step.open();
        // If open came back without running an event loop, the timer is still pending, and these
        // pauses let it fire.
        QDeadlineTimer deadline(kDeadlineMs);
        while (!done && !deadline.hasExpired())
            pause(kPollMs);
    } else {
        step.open();
        inspect();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

bool Walk::settle(const Step& step, QList<Shown>& shown)
{
    // Each round builds the whole list afresh. It is accepted once nothing is missing and the ids
    // and frames have stayed the same for stableMs; on a timeout the last list is handed over, so
    // that the caller can close its windows.
    QDeadlineTimer deadline(kDeadlineMs);
    QElapsedTimer still;
    QList<Shown> last;
    QString missing;
    while (!deadline.hasExpired()) {
        pause(kPollMs);
        missing.clear();
        for (const QString& name : step.windows) {
            const QWidget* w = TopWindow(name);
            if (!w || !w->isVisible())
                missing += name + QLatin1Char(' ');
        }
        const auto tree = XTree::read();
        if (!tree) {
            fail(step.what + QStringLiteral(": xwininfo did not answer"));
            return false;
        }
        QList<Shown> now;
        for (QWidget* w : ShownWindows()) {
            const quint64 id = w->winId();
            const auto frame = tree->frameOf(id);
            if (!frame) {
                // Shown for Qt but not yet put into a frame by the window manager: counted as
                // missing, so the loop goes on waiting.
                missing += w->objectName() + QStringLiteral("(unframed) ");
                continue;
            }
            now.append({w, id, w->objectName(), *frame});
        }
        if (!step.external.isEmpty()) {
            bool found = false;
            // Matches by the start of the title, so several windows may be added. They all get
            // step.external as their name, not their full title.
            for (const XTreeWindow& x : tree->named(step.external)) {
                if (const auto frame = tree->frameOf(x.id)) {
                    now.append({nullptr, x.id, step.external, *frame});
                    found = true;
                }
            }
            if (!found)
                missing += step.external + QLatin1Char(' ');
        }
        // Compares entry by entry, so a window that came, went or changed its place in the list
        // counts as a change like a moved frame.
        const auto same = [](const QList<Shown>& a, const QList<Shown>& b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (a[i].id != b[i].id || a[i].frame != b[i].frame)
                    return false;
            return true;
        };
        if (qEnvironmentVariableIsSet("TIKSU_WALK_DEBUG")) {
            QString d;
            for (const Shown& x : now)
                d += x.name + QLatin1Char(' ') + text(x.frame) + QStringLiteral("; ");
            say(QStringLiteral("debug missing[%1] now[%2]").arg(missing, d));
        }
        // The clock starts again while anything is missing or moving. A window framed at 400 ms
        // and moved at 500 ms is accepted at 700 ms at the earliest.
        if (!missing.isEmpty() || !same(now, last)) {
            last = now;
            still.start();
            continue;
        }
        if (still.elapsed() >= stableMs()) {
            shown = now;
            return true;
        }
    }
    // The list of missing names is empty here when all windows were framed but did not keep still.
    fail(QStringLiteral("%1 | %2: not shown and framed in time: %3").arg(m_tag, step.what, missing.trimmed()));
    shown = last;
    return false;
}

QMap<QString, QString> Walk::problems(const Step& step, const QList<Shown>& shown) const
{
    QMap<QString, QString> found;
    QRect anchor;
    // Without an anchor name, or with the anchor not among the shown windows, the rectangle stays
    // invalid and the overlap test below is skipped.
    for (const Shown& s : shown)
        if (!step.anchor.isEmpty() && s.name == step.anchor)
            anchor = s.frame;
    for (const Shown& s : shown) {
        if (!m_screen.contains(s.frame)) {
            found[s.name] = QStringLiteral("is not wholly on the screen ") + text(m_screen);
            continue;
        }
        // Just the windows the step names are held to the anchor rule; others left open by earlier
        // steps may overlap it.
        const bool tool = step.windows.contains(s.name) && s.name != step.anchor;
        if (tool && anchor.isValid() && s.frame.intersects(anchor)) {
            // Beside the anchor where the screen has room, else as little
            // over it as the screen allows.
            const int room = std::max(m_screen.right() - anchor.right(), anchor.left() - m_screen.left());
            // With a screen from 0 to 1919 and an anchor from 400 to 1499, room is the larger of
            // 420 and 400. A tool 500 wide then has to cover 80, so 80 passes and 100 is reported.
            // Only widths are weighed: a window wholly above or below the anchor does not
            // intersect it.
            const int least = std::max(0, s.frame.width() - room);
            const int over = s.frame.intersected(anchor).width();
            if (over > least)
                found[s.name] = QStringLiteral("covers %1 of %2 at %3; %4 would do")
                                    .arg(over)
                                    .arg(step.anchor, text(anchor))
                                    .arg(least);
        }
    }
    return found;
}

void Walk::report(const Step& step, int pass, const QList<Shown>& shown, const QMap<QString, QString>& problems)
{
    for (const Shown& s : shown) {
        const QString title = s.widget ? s.widget->windowTitle() : s.name;
        const QString line = QStringLiteral("%1 | %2 (%3) | %4 \"%5\" frame %6")
                                 .arg(m_tag, step.what)
                                 .arg(pass)
                                 .arg(s.name, title, text(s.frame));
        // Findings are kept by name, so windows of the same name share one verdict, and each of
        // their lines counts as a failure.
        if (problems.contains(s.name))
            fail(line + QLatin1Char(' ') + problems[s.name]);
        else
            say(QStringLiteral("ok   ") + line);
    }
}

void Walk::close(const QList<Shown>& windows)
{
    // Backwards, so another program's windows, which settle adds last, are asked to close before
    // the program's own.
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        const Shown& s = windows[i];
        if (s.widget) {
            // A widget can refuse to close; the wait below then runs out and reports it.
            s.widget->close();
        } else {
            // Another program's window: closed through the window manager.
            QProcess::execute(QStringLiteral("wmctrl"),
                              {QStringLiteral("-i"), QStringLiteral("-c"), QStringLiteral("0x%1").arg(s.id, 0, 16)});
        }
    }
    // The program's own windows are gone when hidden; another program's
    // when the window manager has let go of them.
    QDeadlineTimer deadline(kDeadlineMs);
    while (!deadline.hasExpired()) {
        bool gone = true;
        bool external = false;
        for (const Shown& s : windows) {
            if (s.widget && s.widget->isVisible())
                gone = false;
            external = external || !s.widget;
        }
        // The X server is asked only when the program's own windows are gone, as each reading
        // starts a process. A failed reading counts as not gone yet, so the loop looks again.
        if (gone && external) {
            const auto tree = XTree::read();
            for (const Shown& s : windows)
                if (!s.widget && (!tree || tree->frameOf(s.id)))
                    gone = false;
        }
        if (gone)
            return;
        pause(kPollMs);
    }
    QStringList names;
    for (const Shown& s : windows)
        names << s.name;
    fail(QStringLiteral("%1 | windows did not close in time: %2").arg(m_tag, names.join(QLatin1Char(' '))));
}

void Walk::closeKept(const QStringList& but)
{
    QList<Shown> kept;
    QList<QPointer<QWidget>> left;
    // Windows named in but stay remembered, other visible ones are closed, and those hidden or
    // deleted since are dropped.
    for (const QPointer<QWidget>& w : std::as_const(m_kept)) {
        if (w && but.contains(w->objectName()))
            left.append(w);
        else if (w && w->isVisible())
            kept.append({w, w->winId(), w->objectName(), {}});
    }
    // Replaced before the wait in close, so a window that fails to close is not tried again by a
    // later call.
    m_kept = left;
    close(kept);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Walk::shoot(const Step& step, int pass)
{
    if (m_shots.isEmpty())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    // With tag "ab", the seventh screenshot, of step "Open map" in pass 2, is
    // ab-007-open-map-2.png. The number runs on over all steps, so files sort in the order they
    // were taken.
    const QString file = QStringLiteral("%1/%2-%3-%4-%5.png")
                             .arg(m_shots, m_tag)
                             .arg(++m_shot, 3, 10, QLatin1Char('0'))
                             .arg(slug(step.what))
                             .arg(pass);
    // Window 0 stands for the whole screen, other programs included. A screenshot that cannot be
    // saved gives a note, not a failure.
    if (!screen || !screen->grabWindow(0).save(file))
        say(QStringLiteral("note: no screenshot ") + file);
}
