// The timed message window: a short text that closes itself after a pause.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QFrame;

// How long a short message stays before it closes itself.
inline constexpr int kHintHidePauseMs = 2500;

// The timed message window: a short text that closes itself after a pause.
class TMsgForm : public QDialog {
    Q_OBJECT
public:
    explicit TMsgForm(QWidget* parent = nullptr);

    void ShowMsg(const QString& text);
    QString text() const;
    bool timerRunning() const { return Timer1.isActive(); }
    // 0 keeps the window until the user closes it.
    void setHidePause(int ms) { m_hidePause = ms; }

private:
    QFrame* Panel1 = nullptr;
    QLabel* lbMes = nullptr;
    QTimer Timer1;
    int m_hidePause = kHintHidePauseMs;
};

// Shows a short text in the timed message window of `owner`, made on first
// use as its child (without an owner, a window of its own that goes when closed).
void ShowMsgWindow(QWidget* owner, const QString& text);
