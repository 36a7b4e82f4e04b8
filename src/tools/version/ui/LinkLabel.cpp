/*
 * Makes a plain label look and act like a link, turning a left click or a key press into the
 * clicked signal.
 */
#include "tools/version/ui/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    // QLabel draws its text in the WindowText colour, so that role is given the link colour.
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    // Lets the label take focus by Tab or click; without focus no key would reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Addresses are shown exactly as given, with no markup interpreted.
    setTextFormat(Qt::PlainText);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label is no click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The base class goes first and the signal last, so no member is touched after a listener has
    // run.
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        // The key stops here; it does not go on to press the dialog's default button.
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
