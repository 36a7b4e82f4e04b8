// The reminder file as the engine meets it: read, judged line by line, fired,
// rescheduled, sorted and written back; and the start-up steps on it.
#include "FuzzSupport.h"

#include "core/TextFile.h"
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"

namespace {

class QuietActions : public AlarmActions {
public:
    void notice(const QString&) override {}
    void sound(const QString&, const QString&) override {}
    bool run(const QString&) override { return true; }
    bool open(const QString&) override { return false; }
    void mail(const QString&) override {}
    void timeCheck(TimeCheckDone done) override { done(*this, false); }
    void error(const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QDateTime now(QDate(2026, 12, 15), QTime(7, 0));

    // In memory: every line is judged at a fixed time.
    const QStringList lines = SplitLines(DecodeText(bytes));
    const std::optional<ReminderPassContext> ctx = ReminderPassContext::make(now);
    if (!ctx)
        fuzz::Fail("no pass context for a plain date");
    ReminderEngineState state;
    QuietActions actions;
    QStringList after = RunReminderPassOnLines(lines, *ctx, state, actions);
    SortReminderLines(after);
    for (const QString& line : lines) {
        ParseReminderDate(ReminderField(line, 3));
        ReminderTargetPath(ReminderField(line, 7));
    }

    // On disk: the pass and the start-up steps over the same bytes.
    const QString path = fuzz::WriteScratch("Tiksuno3.txt", bytes);
    ReminderEngineState fileState;
    RunReminderPass(path, now, fileState, actions);
    MigrateReminderFile(path);
    RollPastYearly(path, now.date());
    QFile::remove(path);
    return 0;
}
