#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One main program per data folder: the first start listens on a local
// socket named after the folder, a later one asks it to show itself.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one to run; false after handing over.
    bool claim();
    QString serverName() const { return m_name; }

signals:
    void showRequested();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};
