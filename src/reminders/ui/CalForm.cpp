#include "reminders/ui/CalForm.h"

#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "core/ui/WindowGeometry.h"
#include "reminders/ReminderList.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("CalForm");
const QString kKey = QStringLiteral("fCal");
QString settingsPath() { return Settings().mainPath(); }
} // namespace

TCalForm::TCalForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CalForm"));
    setWindowTitle(QStringLiteral("Kalenteri"));
    resize(330, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    layout->addWidget(Memo1);
    RestoreWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::ConstTopLeftHeight);
}

QStringList TCalForm::lines() const
{
    const QString text = Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TCalForm::clearLines() { Memo1->clear(); }

void TCalForm::appendLines(const QStringList& lines)
{
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
}

void TCalForm::ListDay(const QString& reminderFile, const QDate& date, bool weekMode)
{
    const TextFileContent file = ReadTextFile(reminderFile);
    if (!file.ok)
        return;
    if (!isVisible()) {
        show();
        Memo1->clear();
    }
    const QString dateText = ShortDateText(date);
    if (!weekMode)
        appendLines(DayListHeader(dateText, WeekdayName(date)));
    appendLines(DayListEntries(file.lines, dateText));
}

void TCalForm::ListWeek(const QString& reminderFile, const QString& weekdayLabel, const QDate& pickerDate)
{
    if (isVisible()) {
        const QStringList shown = lines();
        const QString fourth = shown.size() >= 4 ? ExtractFields(shown[3], QStringLiteral("  "), 2, 2) : QString();
        if (!fourth.isEmpty() && weekdayLabel.contains(fourth)) {
            close();
            return;
        }
        if (shown.isEmpty() || !shown.first().contains(QStringLiteral("***")))
            return;
    }
    const int week = WeekFromLabel(weekdayLabel);
    if (week < 1)
        return;
    // The label shows the ISO week; around New Year it may belong to the
    // picked date's neighbouring year.
    int isoYear = pickerDate.year();
    if (pickerDate.weekNumber(&isoYear) != week)
        isoYear = pickerDate.year();
    Memo1->clear();
    show();
    raise();
    appendLines(WeekList(ReadTextLines(reminderFile), isoYear, week));
}

void TCalForm::closeEvent(QCloseEvent* event)
{
    SaveWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::ConstTopLeftHeight, false);
    QWidget::closeEvent(event);
}
