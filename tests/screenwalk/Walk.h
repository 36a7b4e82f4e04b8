#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Opens windows as a user would and checks each frame as the window manager
// made it: every shown window's frame, title bar included, must lie wholly on
// the screen, and a tool window must not cover its anchor window when the
// screen has room beside it.
class Walk {
public:
    struct Step {
        QString what;               // what the user did, for the report
        std::function<void()> open; // does what the user does
        QStringList windows;        // object names of the windows it must show
        QString external;           // title of another program's window it must show
        bool keep = false;          // left open after the second opening
        bool modal = false;         // `open` returns only when its window closes
        QString anchor;             // object name of a window it must not cover

        Step& kept() { return keep = true, *this; }
        Step& inItsOwnLoop() { return modal = true, *this; }
        Step& beside(const QString& window) { return anchor = window, *this; }
        Step& showing(const QString& title) { return external = title, *this; }
    };
    static Step Open(const QString& what, std::function<void()> open, const QStringList& windows)
    {
        Step s;
        s.what = what;
        s.open = std::move(open);
        s.windows = windows;
        return s;
    }

    // tag names the run in the report and the screenshots; shots is a
    // folder for screenshots, or empty for none.
    Walk(const QRect& screen, const QString& tag, const QString& shots);

    // Runs the step twice, closing its new windows between.
    void run(const Step& step);
    // Closes the shown windows the walk opened and kept, but those named.
    void closeKept(const QStringList& but = {});

    int failures() const { return m_failures; }

private:
    struct Shown {
        QPointer<QWidget> widget; // null for another program's window
        quint64 id = 0;
        QString name; // object name, or the other program's title
        QRect frame;
    };

    bool openOnce(const Step& step, int pass);
    // Waits until every shown window (and the other program's window) is
    // framed and has kept its frame for a while; what the X server says then.
    bool settle(const Step& step, QList<Shown>& shown);
    // What is wrong with each shown window, by name; empty when all is well.
    QMap<QString, QString> problems(const Step& step, const QList<Shown>& shown) const;
    void report(const Step& step, int pass, const QList<Shown>& shown, const QMap<QString, QString>& problems);
    void close(const QList<Shown>& windows);
    void shoot(const Step& step, int pass);
    void fail(const QString& text);

    QRect m_screen;
    QString m_tag;
    QString m_shots;
    int m_shot = 0;
    int m_failures = 0;
    QList<QPointer<QWidget>> m_kept;
};

// The program's shown windows that a window manager frames.
QList<QWidget*> ShownWindows();
QWidget* TopWindow(const QString& objectName);
