// The controls of the clock window's face: clock, time, weekday, date picker, Moon, list.
#pragma once

#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TAMClock;

// A label that reports a left click; the weekday label and the Moon picture
// open lists when clicked.
class TClickLabel : public QWidget {
    Q_OBJECT
public:
    explicit TClickLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_pixmap; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_text;
    QPixmap m_pixmap;
};

// The controls of the clock window: the upper panel with the clock, the
// digital time, the date, the weekday and the Moon, and the memo below it.
struct MamFace {
    QFrame* Panel1 = nullptr;
    TAMClock* AMClock1 = nullptr;
    QLineEdit* edTime = nullptr;
    QLabel* lbUT = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    TClickLabel* lbDay = nullptr;
    TClickLabel* Image1 = nullptr;
    QLabel* lbAlt = nullptr;
    QLabel* lbAz = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    bool highDpi = false;

    // Creates the controls in the 96-dpi or the 120-dpi layout.
    void build(QWidget* owner, bool highDpiLayout);
    int panelHeight() const { return highDpi ? 196 : 176; }
    // The direction label moves left when it shows degrees.
    void placeDirection(bool degrees);
    // The memo fills what the panel leaves of the window.
    void layoutMemo(int windowWidth, int windowHeight);
};
