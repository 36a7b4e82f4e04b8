#include "core/ui/WindowGeometry.h"

#include "core/IniFile.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
const char* const kSeenAt = "tiksuSeenAt";
const char* const kWatcherName = "tiksuPlacementWatcher";
// How long after showing the window manager's own placement is still corrected.
constexpr int kSettleMs = 700;
constexpr int kSettleWaits = 10;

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

bool framed(const QWidget* w)
{
    return w->isWindow() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::ToolTip;
}

QMargins marginsOf(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// A shown and placed window's native window. The widget's own idea of its
// frame can stay empty (a native window made before the window manager
// framed it keeps none), so the frame is asked of the native window.
QMargins marginsOf(const QWidget* w);

QWindow* placedWindow(const QWidget* w)
{
    QWindow* h = w->isVisible() ? w->windowHandle() : nullptr;
    return h && h->isExposed() && marginsOf(w).isNull() && !h->frameMargins().isNull() ? h : nullptr;
}

void moveFrame(QWidget* w, const QPoint& to)
{
    if (QWindow* h = placedWindow(w)) {
        h->setPosition(to + (h->position() - h->framePosition()));
        return;
    }
    w->move(to);
    // A native window made before it is shown would get its inside there.
    if (QWindow* h = w->windowHandle(); h && !h->isExposed() && marginsOf(w).isNull())
        h->setFramePosition(to);
}

// The frame's top-left; before the window is placed pos() is where its
// frame is to go.
QPoint framePosition(const QWidget* w)
{
    const QWindow* h = placedWindow(w);
    return h ? h->framePosition() : w->pos();
}

// The window's frame margins, or those of another shown framed window of the
// program while the window manager has not framed this one yet.
QMargins frameMargins(const QWidget* window)
{
    if (!framed(window))
        return {};
    if (const QWindow* h = placedWindow(window))
        return h->frameMargins();
    const QMargins own = marginsOf(window);
    if (window->isVisible() && !own.isNull())
        return own;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && framed(w) && !marginsOf(w).isNull())
            return marginsOf(w);
    }
    return own;
}

// Remembers where the window was last seen and keeps it on screen when shown.
class PlacementWatcher : public QObject {
public:
    explicit PlacementWatcher(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kWatcherName));
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] {
            settle();
            // A busy window manager frames the window later: wait for it.
            if (m_intended && ++m_waits < kSettleWaits)
                m_settle.start();
        });
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show: {
            // A window shown again comes back where it was closed, not where
            // the window manager would put a new one; a place the program
            // chose meanwhile stands.
            const QVariant seen = m_window->property(kSeenAt);
            if (seen.isValid() && !m_window->testAttribute(Qt::WA_Moved))
                moveFrame(m_window, seen.toPoint());
            KeepOnScreen(m_window);
            // Where the frame is meant to go; a window the window manager
            // places itself has no such place.
            m_intended = m_window->testAttribute(Qt::WA_Moved) ? std::optional<QPoint>(m_window->pos()) : std::nullopt;
            m_waits = 0;
            m_settle.start();
            break;
        }
        case QEvent::Move:
            if (m_window->isVisible() && m_settle.isActive())
                settle();
            remember();
            break;
        case QEvent::Close:
        case QEvent::Hide:
            remember();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window made before it was placed gets its inside, not its frame, at
    // the place asked for: once the frame is known, the frame goes there.
    void settle()
    {
        if (!m_window->isVisible() || m_settling)
            return;
        m_settling = true; // moving here sends a move event
        const QWindow* placed = placedWindow(m_window);
        if (m_intended && (placed || !marginsOf(m_window).isNull())) {
            // Only the inside put where the frame was meant to go is mended,
            // once: a window the program moved meanwhile stays where it is.
            const QPoint intended = *m_intended;
            const QPoint inside = placed ? placed->position() : m_window->geometry().topLeft();
            if (framePosition(m_window) == intended) {
                m_intended.reset();
            } else if (inside == intended) {
                m_intended.reset();
                moveFrame(m_window, intended);
            }
        }
        KeepOnScreen(m_window);
        m_settling = false;
    }

    void remember()
    {
        if (m_window->isVisible() && !m_window->isMinimized() && !m_window->isMaximized())
            m_window->setProperty(kSeenAt, framePosition(m_window));
    }

    QWidget* m_window;
    QTimer m_settle;
    std::optional<QPoint> m_intended;
    bool m_settling = false;
    int m_waits = 0;
};
} // namespace

QRect FitInside(const QRect& frame, const QRect& area)
{
    const QSize size = frame.size().boundedTo(area.size());
    return {clampStart(frame.left(), size.width(), area.left(), area.width()),
            clampStart(frame.top(), size.height(), area.top(), area.height()), size.width(), size.height()};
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
    const QMargins m = frameMargins(window);
    const QRect frame(framePosition(window), window->size().grownBy(m));
    const QRect fitted = FitInside(frame, area);
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(fitted.size().shrunkBy(m).expandedTo(window->minimumSize()));
    // A window whose least size does not fit shows its top-left corner.
    const QSize now = window->size().grownBy(m);
    const QPoint to(clampStart(fitted.left(), now.width(), area.left(), area.width()),
                    clampStart(fitted.top(), now.height(), area.top(), area.height()));
    moveFrame(window, to);
}

void PlaceOnScreen(QWidget* window)
{
    if (!window)
        return;
    if (!window->findChild<QObject*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly))
        new PlacementWatcher(window);
    KeepOnScreen(window);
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
    return seen.isValid() ? seen.toPoint() : window->pos();
}

std::optional<WindowGeometry> RestoreWindowGeometry(QWidget* window, const IniFile& ini, const QString& section,
                                                    const QString& key, GeometryLayout layout)
{
    const auto g = ParseGeometry(ini.readString(section, key, QStringLiteral("-1")), layout);
    if (g) {
        moveFrame(window, {g->left, g->top});
        if (g->height || g->width)
            window->resize(g->width.value_or(window->width()), g->height.value_or(window->height()));
    }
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
