#include "core/ui/WindowGeometry.h"

#include "core/IniFile.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
const char* const kSeenAt = "tiksuSeenAt";
const char* const kHiddenAt = "tiksuHiddenAt";
const char* const kFrameAt = "tiksuFrameAt";
const char* const kInsideAt = "tiksuInsideAt";
const char* const kFixed = "tiksuPlaceFixed";
const char* const kMapped = "tiksuMapped";
const char* const kWatcherName = "tiksuPlacementWatcher";
const char* const kScrollName = "tiksuFitScroll";
// After a window is shown, how often and how long its frame is checked: the
// window manager frames it a moment later, on a busy desktop a while later.
constexpr int kCheckMs = 40;
constexpr int kChecks = 100;

int clampStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

const QWidget* clockWindow()
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("MamForm"))
            return w;
    }
    return nullptr;
}

const QScreen* screenOf(const QWidget* w)
{
    if (const QScreen* s = QGuiApplication::screenAt(QRect(w->pos(), w->size()).center()))
        return s;
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

bool decorated(const QWidget* w)
{
    return w->isWindow() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::ToolTip;
}

// A shown window that the window manager has mapped: its frame is known.
// A watched window counts from its first exposure after being shown: some
// platforms keep a hidden window exposed, with the place it had.
QWindow* placedWindow(const QWidget* w)
{
    QWindow* h = w->isVisible() ? w->windowHandle() : nullptr;
    const QVariant mapped = w->property(kMapped);
    return h && h->isExposed() && (!mapped.isValid() || mapped.toBool()) ? h : nullptr;
}

// The frame of another placed window of the program: window managers give
// the windows of one program the same frame, so it stands in for the frame
// a window will get before the window manager has framed it.
QMargins knownMargins(const QWidget* window)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !decorated(w))
            continue;
        if (const QWindow* h = placedWindow(w); h && !h->frameMargins().isNull())
            return h->frameMargins();
    }
    return {};
}

// The window's frame margins: its own once placed, else the stand-in. Its
// own are not asked for before: a window not yet mapped has none, and the
// platform may keep that answer.
QMargins marginsOf(const QWidget* w)
{
    if (!decorated(w))
        return {};
    if (const QWindow* h = placedWindow(w); h && !h->frameMargins().isNull())
        return h->frameMargins();
    return knownMargins(w);
}

// The frame's top-left. A window not placed yet goes where the program last
// put its frame, unless it was moved since; before that, its position is
// where its frame is to go.
QPoint framePosition(const QWidget* w)
{
    if (const QWindow* h = placedWindow(w))
        return h->position() - QPoint(marginsOf(w).left(), marginsOf(w).top());
    const QVariant inside = w->property(kInsideAt);
    if (inside.isValid() && inside.toPoint() == w->pos())
        return w->property(kFrameAt).toPoint();
    return w->pos();
}

// Puts the frame's top-left at `to`. The inside is placed, with the margins
// the frame has or will have: how a platform places a frame it has not made
// yet differs between window managers, where the inside goes does not.
void moveFrame(QWidget* w, const QPoint& to)
{
    const QMargins m = marginsOf(w);
    const bool placed = placedWindow(w) != nullptr;
    if (!placed && m.isNull() && decorated(w)) {
        // No frame known anywhere yet: the position is taken as the frame's.
        w->move(to);
        w->setProperty(kInsideAt, QVariant());
        return;
    }
    const QPoint inside = to + QPoint(m.left(), m.top());
    w->setGeometry(QRect(inside, w->size()));
    w->setProperty(kFrameAt, to);
    w->setProperty(kInsideAt, placed ? QVariant() : QVariant(w->pos()));
}

// Lets a main window's controls scroll when the window cannot be as large
// as they want; gives a window no larger least size than `most`.
void allowSize(QWidget* w, const QSize& most)
{
    if (w->minimumWidth() <= most.width() && w->minimumHeight() <= most.height())
        return;
    if (auto* main = qobject_cast<QMainWindow*>(w);
        main && main->centralWidget() && main->centralWidget()->objectName() != QLatin1String(kScrollName)) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QString::fromLatin1(kScrollName));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
        if (QLayout* layout = main->layout())
            layout->activate();
    }
    w->setMinimumSize(w->minimumSize().boundedTo(most));
}

// Where a window that should not cover `anchor` goes, or nothing.
std::optional<QPoint> besidePlace(QWidget* window, const QRect& frame, const QRect& area);

// Remembers where the window was last seen and keeps it on screen when shown.
class PlacementWatcher : public QObject {
public:
    explicit PlacementWatcher(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kWatcherName));
        window->setProperty(kMapped, placedWindow(window) != nullptr);
        m_check.setInterval(kCheckMs);
        connect(&m_check, &QTimer::timeout, this, [this] {
            check();
            if (++m_checks >= kChecks)
                m_check.stop();
        });
        window->installEventFilter(this);
    }

    QPointer<QWidget> anchor;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window->windowHandle() && event->type() == QEvent::Expose) {
            if (m_window->isVisible() && m_window->windowHandle()->isExposed())
                m_window->setProperty(kMapped, true);
            check();
            return false;
        }
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            shown();
            break;
        case QEvent::ShowToParent:
            // Sent once the native window is shown; a platform that kept it
            // exposed sends no new exposure.
            if (m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
                m_window->setProperty(kMapped, true);
                check();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_checking) {
                check();
            } else if (event->type() == QEvent::Resize && !m_inCheck && m_window->isVisible() &&
                       placedWindow(m_window)) {
                // A window whose controls grow after it was placed stays on the screen.
                m_inCheck = true;
                KeepOnScreen(m_window);
                m_inCheck = false;
            }
            remember();
            break;
        case QEvent::Close:
        case QEvent::Hide:
            remember();
            if (event->type() == QEvent::Hide) {
                m_window->setProperty(kMapped, false);
                m_window->setProperty(kHiddenAt, m_window->pos());
                // Where the program last put the frame, to tell a place the user gave it.
                const QVariant chosen = m_window->property(kFrameAt);
                m_chosenAt = chosen.isValid() ? std::optional<QPoint>(chosen.toPoint()) : std::nullopt;
                m_checking = false;
                m_check.stop();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void shown()
    {
        // A window shown again comes back where it was last seen, not where
        // the window manager would put a new one; a place the program chose
        // while it was hidden stands.
        const QVariant seen = m_window->property(kSeenAt);
        const QVariant hiddenAt = m_window->property(kHiddenAt);
        if (seen.isValid() && hiddenAt.isValid() && hiddenAt.toPoint() == m_window->pos())
            moveFrame(m_window, seen.toPoint());
        // A place the user gave it by moving it is fixed from then on.
        if (seen.isValid() && m_chosenAt && seen.toPoint() != *m_chosenAt)
            m_window->setProperty(kFixed, true);
        m_chosenAt.reset();
        m_last.reset();
        if (QWindow* h = m_window->windowHandle())
            h->installEventFilter(this);
        KeepOnScreen(m_window);
        m_checking = true;
        m_arrived = false;
        m_checks = m_mends = m_quiet = 0;
        m_check.start();
    }

    // Once the window manager has framed the window, its frame goes where
    // the program put it, inside the screen; then the window is the user's.
    void check()
    {
        if (!m_checking || m_inCheck || !placedWindow(m_window))
            return;
        m_inCheck = true; // moving here sends move events
        const QVariant intended = m_window->property(kFrameAt);
        const QPoint at = framePosition(m_window);
        if (!intended.isValid() || at == intended.toPoint()) {
            m_arrived = true;
        } else if (!m_arrived && m_mends < 2) {
            // The frame came out elsewhere than asked: once more, and once
            // again at most, so as not to fight a window manager's own rule.
            ++m_mends;
            moveFrame(m_window, intended.toPoint());
        }
        KeepOnScreen(m_window);
        const QPoint now = framePosition(m_window);
        m_quiet = now == m_last ? m_quiet + 1 : 0;
        m_last = now;
        if ((m_arrived || m_mends >= 2) && m_quiet >= 2) {
            m_checking = false;
            m_check.stop();
        }
        m_inCheck = false;
    }

    void remember()
    {
        if (placedWindow(m_window) && !m_window->isMinimized() && !m_window->isMaximized())
            m_window->setProperty(kSeenAt, framePosition(m_window));
    }

    QWidget* m_window;
    QTimer m_check;
    int m_checks = 0;
    int m_mends = 0;
    int m_quiet = 0;
    bool m_arrived = false;
    bool m_checking = false;
    bool m_inCheck = false;
    std::optional<QPoint> m_last;
    std::optional<QPoint> m_chosenAt;
};

PlacementWatcher* watcherOf(const QWidget* window)
{
    return window->findChild<PlacementWatcher*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly);
}

std::optional<QPoint> besidePlace(QWidget* window, const QRect& frame, const QRect& area)
{
    const PlacementWatcher* watcher = watcherOf(window);
    const QWidget* anchor = watcher ? watcher->anchor.data() : nullptr;
    if (!anchor || !placedWindow(anchor) || window->property(kFixed).toBool())
        return std::nullopt;
    const QRect anchorFrame(framePosition(anchor), anchor->size().grownBy(marginsOf(anchor)));
    // A window the program places for the first time starts level with the anchor.
    const QRect from =
        window->testAttribute(Qt::WA_Moved) ? frame : frame.translated(0, anchorFrame.top() - frame.top());
    return BesidePlace(from, anchorFrame, area).topLeft();
}
} // namespace

QRect FitInside(const QRect& frame, const QRect& area)
{
    const QSize size = frame.size().boundedTo(area.size());
    return {clampStart(frame.left(), size.width(), area.left(), area.width()),
            clampStart(frame.top(), size.height(), area.top(), area.height()), size.width(), size.height()};
}

QRect BesidePlace(const QRect& frame, const QRect& anchor, const QRect& area)
{
    const QRect fitted = FitInside(frame, area);
    if (!fitted.intersects(anchor))
        return fitted;
    const int roomRight = area.right() - anchor.right();
    const int roomLeft = anchor.left() - area.left();
    const int width = fitted.width();
    int left = 0;
    if (roomRight >= width)
        left = anchor.right() + 1;
    else if (roomLeft >= width)
        left = anchor.left() - width;
    else // no room: as little over it as the area allows
        left = roomRight >= roomLeft ? area.right() + 1 - width : area.left();
    return {left, fitted.top(), width, fitted.height()};
}

QRect PlacementArea(const QWidget* window)
{
    const QWidget* clock = clockWindow();
    const QScreen* s = screenOf(clock && clock != window ? clock : window);
    return s ? s->availableGeometry() : QRect();
}

void KeepOnScreen(QWidget* window)
{
    if (!window || window->isMaximized() || window->isFullScreen() || window->isMinimized())
        return;
    const QRect area = PlacementArea(window);
    if (area.isEmpty())
        return;
    const QMargins m = marginsOf(window);
    const bool placed = placedWindow(window) != nullptr;
    QRect frame(framePosition(window), window->size().grownBy(m));
    // Until it is framed, a window without a place of its own is placed by
    // the window manager.
    bool chosen = placed || window->testAttribute(Qt::WA_Moved);
    if (!placed) {
        if (const auto beside = besidePlace(window, frame, area)) {
            frame.moveTopLeft(*beside);
            chosen = true;
        }
    }
    const QRect fitted = FitInside(frame, area);
    if (fitted.size() != frame.size()) {
        // Controls made to scroll only when the window is shown too large.
        if (window->isVisible())
            allowSize(window, area.size().shrunkBy(m));
        window->resize(fitted.size().shrunkBy(m).expandedTo(window->minimumSize()));
    }
    if (!chosen)
        return;
    // A window whose least size does not fit shows its top-left corner.
    const QSize now = window->size().grownBy(m);
    const QPoint to(clampStart(fitted.left(), now.width(), area.left(), area.width()),
                    clampStart(fitted.top(), now.height(), area.top(), area.height()));
    // A window not placed yet has its inside put for the frame it will get.
    if (to != framePosition(window) || !placed)
        moveFrame(window, to);
}

void PlaceOnScreen(QWidget* window)
{
    if (!window)
        return;
    if (!watcherOf(window))
        new PlacementWatcher(window);
    KeepOnScreen(window);
}

void KeepBeside(QWidget* window, QWidget* anchor)
{
    if (!window)
        return;
    PlaceOnScreen(window);
    watcherOf(window)->anchor = anchor;
}

namespace {
// Makes a date field's calendar at the first press in the field, before
// the field opens it.
class CalendarMaker : public QObject {
public:
    CalendarMaker(QDateTimeEdit* edit, std::function<void(QCalendarWidget*)> setup)
        : QObject(edit), m_setup(std::move(setup))
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            auto* edit = static_cast<QDateTimeEdit*>(watched);
            edit->removeEventFilter(this);
            QCalendarWidget* calendar = edit->calendarWidget();
            if (m_setup)
                m_setup(calendar);
            // Qt places the pop-up by its calendar's size hint, which leaves
            // out the pop-up's own frame and week column: the pop-up is
            // checked once shown.
            PlaceOnScreen(calendar->window());
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(QCalendarWidget*)> m_setup;
};
} // namespace

void PlaceCalendarOnScreen(QDateTimeEdit* edit, std::function<void(QCalendarWidget*)> setup)
{
    if (edit && edit->calendarPopup())
        new CalendarMaker(edit, std::move(setup));
}

QPoint StoredPosition(const QWidget* window)
{
    if (window->isVisible())
        return framePosition(window);
    const QVariant seen = window->property(kSeenAt);
    return seen.isValid() ? seen.toPoint() : framePosition(window);
}

std::optional<WindowGeometry> RestoreWindowGeometry(QWidget* window, const IniFile& ini, const QString& section,
                                                    const QString& key, GeometryLayout layout,
                                                    const QStringList& designed)
{
    const QString stored = ini.readString(section, key, QStringLiteral("-1"));
    const auto g = ParseGeometry(stored, layout);
    if (g) {
        if (g->height || g->width)
            window->resize(g->width.value_or(window->width()), g->height.value_or(window->height()));
        moveFrame(window, {g->left, g->top});
    }
    // A designed place is the program's; one the user left there is fixed.
    window->setProperty(kFixed, g && !designed.contains(stored.trimmed()));
    PlaceOnScreen(window);
    return g;
}

bool SaveWindowGeometry(const QWidget* window, const IniFile& ini, const QString& section, const QString& key,
                        GeometryLayout layout, bool normalOnly)
{
    if (normalOnly && (window->isMinimized() || window->isMaximized()))
        return true;
    const QPoint at = StoredPosition(window);
    WindowGeometry g;
    g.top = at.y();
    g.left = at.x();
    g.height = window->height();
    g.width = window->width();
    return ini.writeString(section, key, FormatGeometry(g, layout));
}
