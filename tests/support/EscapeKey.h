#pragma once

// Presses Esc in a shown, active window as a user would: on the widget that
// has the focus.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

inline void PressEscape(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Escape);
}

} // namespace testsupport
