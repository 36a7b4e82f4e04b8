#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// One window of the X server's tree as `xwininfo -root -tree` lists it.
struct XTreeWindow {
    quint64 id = 0;
    int indent = 0;  // the listing's indent: deeper windows are indented more
    int parent = -1; // index of the parent window in the list; -1 for a child of the root
    QString name;    // WM_NAME as listed, empty when the window has none
    QRect rect;      // absolute, inside the window's border
};

// The X server's windows read from outside the program, so that a window's
// frame is what the window manager made, not what the program thinks.
class XTree {
public:
    // Parses the output of `xwininfo -root -tree`.
    static XTree parse(const QString& listing);
    // Runs xwininfo on the display in $DISPLAY; nothing when it fails.
    static std::optional<XTree> read();

    // The frame the window manager put around a client window: the client's
    // ancestor that is a child of the root window. Nothing when the window is
    // not listed or lies directly on the root window (not framed yet).
    std::optional<QRect> frameOf(quint64 id) const;
    // Clients whose name starts with `prefix`.
    QList<XTreeWindow> named(const QString& prefix) const;
    const QList<XTreeWindow>& windows() const { return m_windows; }

private:
    QList<XTreeWindow> m_windows;
};

// The root window's size read with xwininfo; empty when it fails.
QRect RootGeometry();
