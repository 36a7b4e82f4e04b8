/*
 * Turns clicks on two arrow buttons and Up or Down keys pressed in the box into calls of step(),
 * which writes the new number and emits stepped() only when the box's text really changes.
 */
#include "tools/eggtimer/ui/UpDown.h"

#include "tools/eggtimer/EggSettings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QLineEdit* associate, int low, int high, QWidget* parent)
    : QWidget(parent), m_box(associate), m_low(low), m_high(high)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto arrow = [this, layout](Qt::ArrowType type, int by) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        // Without focus of their own, the arrows leave the keyboard in the box while they are
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, by] { step(by); });
        return b;
    };
    m_up = arrow(Qt::UpArrow, 1);
    m_down = arrow(Qt::DownArrow, -1);
    m_box->installEventFilter(this);
}

void TUpDown::step(int by)
{
    if (!isEnabled() || m_box->isReadOnly())
        return;
    const QString text = StepBoxText(m_box->text(), by, m_low, m_high);
    if (text == m_box->text())
        return;
    m_box->setText(text);
    emit stepped();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Swallowed even when step() changed nothing, so the box itself never acts on these
            // two keys.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
