#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the addresses the program asks the desktop to open, for one scheme,
// so that no browser or mail program starts during a test.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QString& scheme);
    ~UrlCatcher() override;
    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl& url) { urls << url; }

private:
    QString m_scheme;
};
