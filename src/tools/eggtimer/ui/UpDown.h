// Up and down arrows that step the number in a box within its limits.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows beside a box: a click, or an arrow key in the box, moves
// the box's number by one within the limits.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int low, int high, QWidget* parent = nullptr);

    int low() const { return m_low; }
    int high() const { return m_high; }
    // One click: +1 up, -1 down. Nothing while the arrows are disabled.
    void step(int by);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // The arrows changed the box's text.
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    int m_low;
    int m_high;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
