// The notification window: alarm texts and short messages, always on top.
#pragma once

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

// The notification window: alarm texts and short messages in up to three
// large lines, always on top, with an e-mail button for reminders that carry
// an address. The alarm threads watch whether it is visible.
class TMessForm : public QWidget {
    Q_OBJECT
public:
    explicit TMessForm(QWidget* parent = nullptr);

    void PostNotice(const QString& text);
    // An alarm's notice: shown here and handed to the alarm hook (the
    // desktop's notification service), when one is installed.
    void PostAlarm(const QString& text);
    void setAlarmHook(std::function<void(const QString&)> hook) { m_alarmHook = std::move(hook); }
    void showMailButton(const QString& address);
    void hideMailButton();
    // Toolkit colour names: the panel's and the first line's text colour.
    void setColors(const QString& mcolor, const QString& tcolor);

    QStringList lines() const;
    QString mailAddress() const;
    QPushButton* mailButton() const { return btSposti; }
    // Read by the alarm threads; written here on the GUI thread.
    std::shared_ptr<const std::atomic<bool>> visibleFlag() const { return m_visible; }
    // The address the e-mail button hands to the desktop.
    QString mailUrl() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();
    void btSpostiClick();
    QString settingsPath() const;

    QFrame* Panel1 = nullptr;
    QLabel* lbMes[3] = {};
    QLabel* lbAddress = nullptr;
    QPushButton* btSposti = nullptr;
    QString m_mcolor = QStringLiteral("clBtnFace");
    QString m_tcolor = QStringLiteral("clBlack");
    std::function<void(const QString&)> m_alarmHook;
    std::shared_ptr<std::atomic<bool>> m_visible = std::make_shared<std::atomic<bool>>(false);
};
