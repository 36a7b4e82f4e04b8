/*
 * Shows a short text centred on the primary screen and closes it by a single-shot timer.
 * ShowMsgWindow finds or makes the form for an owner, and ShowMsg then sets the text, sizes the
 * window to it, places it, shows it and starts the timer.
 */
#include "core/ui/MsgForm.h"
#include "core/ui/WindowGeometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kBorder = 15;
}

TMsgForm::TMsgForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MsgForm"));
    setWindowTitle(QStringLiteral("Viesti"));
    setMinimumSize(120, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    layout->addWidget(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    lbMes = new QLabel(Panel1);
    lbMes->setObjectName(QStringLiteral("lbMes"));
    lbMes->setAlignment(Qt::AlignCenter);
    inner->addWidget(lbMes);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        close();
    });
}

void TMsgForm::ShowMsg(const QString& text)
{
    // Lines are separated by CR; an LF that came along with it is not a line of its own.
    QString shown = text;
    // "a\r\nb" becomes "a\rb" and gives two lines; without this the LF would stay at the start of
    // the second.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    const QStringList pieces = shown.split(QLatin1Char('\r'));
    lbMes->setText(pieces.join(QLatin1Char('\n')));
    const QFontMetrics fm(lbMes->font());
    int widest = 0;
    for (const QString& piece : pieces)
        widest = std::max(widest, fm.horizontalAdvance(piece));
    const int lines = int(pieces.size());
    resize(std::max(minimumWidth(), widest + 2 * kBorder),
           std::max(minimumHeight(), fm.height() * lines + 2 * kBorder));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    PlaceOnScreen(this);
    show();
    raise();
    // Lets the window appear even when the caller goes on working without returning to the event
    // loop.
    QApplication::processEvents();
    if (m_hidePause > 0)
        Timer1.start(m_hidePause);
}

QString TMsgForm::text() const { return lbMes->text(); }

void ShowMsgWindow(QWidget* owner, const QString& text)
{
    // Only direct children count, so a form belonging to a nested widget is not taken over.
    TMsgForm* form = owner ? owner->findChild<TMsgForm*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!form) {
        form = new TMsgForm(owner);
        // With no owner nothing would find the form again, so closing deletes it; an owned one is
        // only hidden and serves the next message.
        if (!owner)
            form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->ShowMsg(text);
}
