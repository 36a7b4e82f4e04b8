// The calendar list window: one day's or one week's dated reminders.
#pragma once

#include <QWidget>

class QPlainTextEdit;

// The calendar list window: one day's or one week's dated reminders.
class TCalForm : public QWidget {
    Q_OBJECT
public:
    explicit TCalForm(QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return Memo1; }
    QStringList lines() const;
    void clearLines();
    void appendLines(const QStringList& lines);

    // Appends one day's reminders; the file is read now.
    void ListDay(const QString& reminderFile, const QDate& date, bool weekMode);
    // The weekday label's click: shows the week of the label, or closes.
    void ListWeek(const QString& reminderFile, const QString& weekdayLabel, const QDate& pickerDate);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* Memo1 = nullptr;
};
