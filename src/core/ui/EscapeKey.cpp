/*
 * Binds the platform's cancel key to a shortcut owned by the window, running the given command or,
 * without one, closing the window if it still exists.
 */
#include "core/ui/EscapeKey.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

void CloseOnEscape(QWidget* window, std::function<void()> command)
{
    auto* key = new QShortcut(QKeySequence::Cancel, window);
    key->setObjectName(QStringLiteral("EscapeKey"));
    key->setContext(Qt::WindowShortcut);
    if (!command) {
        QPointer<QWidget> w(window);
        command = [w] {
            if (w)
                w->close();
        };
    }
    QObject::connect(key, &QShortcut::activated, window, std::move(command));
}
