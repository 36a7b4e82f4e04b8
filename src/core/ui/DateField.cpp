#include "core/ui/DateField.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
class TypedDateFilter : public QObject {
public:
    explicit TypedDateFilter(QDateEdit* field) : QObject(field), m_field(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
            m_fresh = true;
            m_sectionFull = false;
            m_typed.clear();
            break;
        case QEvent::KeyPress:
            if (!m_forwarding)
                return keyPress(watched, static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPress(QObject* watched, QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const QString text = key->text();
        const QChar ch = text.size() == 1 ? text.front() : QChar();
        if (mods != Qt::NoModifier || (ch != QLatin1Char('.') && !ch.isDigit())) {
            m_sectionFull = false;
            m_typed.clear();
            return false;
        }
        if (m_fresh) {
            m_field->setSelectedSection(QDateTimeEdit::DaySection);
            m_fresh = false;
            m_typed.clear();
        }
        m_typed += ch;
        if (ch == QLatin1Char('.')) {
            // The section was already left when it filled up.
            const bool swallow = m_sectionFull;
            m_sectionFull = false;
            return swallow;
        }
        const QDateTimeEdit::Section before = m_field->currentSection();
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, key);
        m_forwarding = false;
        m_sectionFull = m_field->currentSection() != before;
        // Section by section a day can be cut to fit the month typed before
        // its own (29.2 typed over a March): the whole date typed wins.
        const QDate whole = typedDate();
        if (whole.isValid() && whole >= m_field->minimumDate() && whole <= m_field->maximumDate())
            m_field->setDate(whole);
        return true;
    }

    QDate typedDate() const
    {
        if (m_typed.size() == 8 && !m_typed.contains(QLatin1Char('.')))
            return QDate::fromString(m_typed, QStringLiteral("ddMMyyyy"));
        const QStringList parts = m_typed.split(QLatin1Char('.'));
        if (parts.size() != 3 || parts[2].size() != 4 || parts[0].isEmpty() || parts[1].isEmpty())
            return {};
        return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
    }

    QDateEdit* m_field;
    bool m_fresh = true;
    bool m_sectionFull = false;
    bool m_forwarding = false;
    QString m_typed;
};
} // namespace

void TakeTypedDates(QDateEdit* field)
{
    auto* filter = new TypedDateFilter(field);
    field->installEventFilter(filter);
    if (auto* edit = field->findChild<QLineEdit*>())
        edit->installEventFilter(filter);
}
