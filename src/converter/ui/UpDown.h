// A pair of up and down arrows that step a whole number written into an edit box.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Each click takes the box's number as its position when the box holds a
// whole number in range, steps it by one within the limits and writes it back
// without thousands separators; any other text steps from the last position.
class TUpDown : public QWidget {
public:
    TUpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent = nullptr);

    int position() const { return m_position; }
    void stepBy(int steps);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

private:
    QLineEdit* m_associate;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_minimum;
    int m_maximum;
    int m_position;
};
