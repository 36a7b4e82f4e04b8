#pragma once

// The program's time correction: reads a Time Protocol server and sets the PC clock from it,
// without ever holding the GUI thread. The time check window and the reminder's "Ajan
// tarkistus" both go through it; the reminder uses the host stored by the window.

#include "core/Worker.h"
#include "tools/timecheck/TimeClient.h"
#include "tools/timecheck/TimeExchange.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TimeCorrection : public QObject {
    Q_OBJECT
public:
    // settingsIni names the file that holds the chosen host; tests give their server's port.
    explicit TimeCorrection(std::function<QString()> settingsIni, quint16 port = kTimePort, QObject* parent = nullptr);
    ~TimeCorrection() override;

    quint16 port() const { return m_port; }
    // The host chosen in the time check window, else the default.
    QString storedHost() const;

    // Reads the server's time; done(reading) runs here later, unless receiver (when given)
    // is gone by then.
    void read(const QString& host, QObject* receiver, std::function<void(const TimeReading&)> done);
    // Reads the server's time and, when it is a plausible present, sets the PC clock to it
    // (the system may ask the user first, so that runs off this thread); done(true) when set.
    void correct(const QString& host, QObject* receiver, std::function<void(bool corrected)> done);

private:
    std::function<QString()> m_settingsIni;
    quint16 m_port;
};
