#pragma once

#include <functional>

#include "core/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QCalendarWidget;
class QDateTimeEdit;
class QWidget;
class IniFile;

// The frame rectangle moved wholly inside area: its size is kept where it
// fits, and only a side longer than the area's is shortened to it.
QRect FitInside(const QRect& frame, const QRect& area);

// Where the frame goes so as not to cover `anchor`: right of it where the
// area has room, else left of it, else as little over it as the area allows.
// A frame clear of the anchor only comes inside the area.
QRect BesidePlace(const QRect& frame, const QRect& anchor, const QRect& area);

// Where a window may lie: the available area of the screen that holds the
// clock window, or of the window's own screen when there is no clock window.
QRect PlacementArea(const QWidget* window);

// Moves the window, frame included, wholly inside its placement area,
// shrinking it only where it cannot fit. Before the window manager has framed
// the window, the frame of another framed window of the program stands in.
void KeepOnScreen(QWidget* window);

// Keeps the window inside its placement area from now on: each time it is
// shown (also after the window manager has placed it), and it reopens where
// it was last seen. Calls KeepOnScreen at once.
void PlaceOnScreen(QWidget* window);

// While `anchor` is shown, the window opens beside it rather than over it,
// unless its place is fixed: stored from a place the user chose (see
// RestoreWindowGeometry) or given by the user moving it. Calls PlaceOnScreen.
void KeepBeside(QWidget* window, QWidget* anchor);

// Keeps a date field's calendar pop-up inside the placement area. The
// calendar is made when the field is first clicked or typed in, not before
// (windows made at start hold several date fields), and `setup` is run on it
// then.
void PlaceCalendarOnScreen(QDateTimeEdit* edit, std::function<void(QCalendarWidget*)> setup = {});

// The frame's top-left to store for the window: where it is while shown,
// where it was last seen once hidden (a hidden window's frame is unknown).
QPoint StoredPosition(const QWidget* window);

// Applies a stored "f..." key to a window and keeps it on screen; an absent,
// "-1" or malformed value keeps the designed position. Returns the stored
// fields when applied. A stored value among `designed` is a place the program
// wrote, not one the user fixed.
std::optional<WindowGeometry> RestoreWindowGeometry(QWidget* window, const IniFile& ini, const QString& section,
                                                    const QString& key, GeometryLayout layout,
                                                    const QStringList& designed = {});

// Writes the window's position in its layout. With normalOnly, a minimised
// or maximised window writes nothing.
bool SaveWindowGeometry(const QWidget* window, const IniFile& ini, const QString& section, const QString& key,
                        GeometryLayout layout, bool normalOnly);
