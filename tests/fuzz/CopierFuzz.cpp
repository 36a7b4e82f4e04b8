// The backup copier's settings file of any content: its window keys, the folder
// history with its last copies, and an entry recorded and removed again.
#include "FuzzSupport.h"

#include "tools/backupcopier/CopierHistory.h"
#include "tools/backupcopier/MeterSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteScratch("copier.ini", fuzz::Bytes(data, size));
    LoadMeterSettings(path);
    const QDateTime now(QDate(2024, 6, 5), QTime(21, 40, 9));
    CopierHistory history(path);
    history.load();
    for (const QString& folder : history.sources()) {
        const auto last = history.LastCopyOf(folder, now);
        if (!last || !last->when.isValid())
            fuzz::Fail("a listed source has no readable last copy");
    }

    // A recorded copy reads back, and removing the folder takes every trace of it.
    const QString folder = QStringLiteral("/home/käyttäjä/oma_kansio_2/");
    const LastCopy recorded = history.RecordLastCopy(folder, QStringLiteral("/media/USB/x"), now);
    if (recorded.saved) {
        CopierHistory reread(path);
        reread.load();
        const auto last = reread.LastCopyOf(folder, QDateTime());
        if (!reread.sources().contains(folder) || !last || last->when != now)
            fuzz::Fail("a recorded last copy does not read back");
        if (!reread.RemoveFromHistory(HistoryBox::From, folder))
            fuzz::Fail("a listed source cannot be removed");
        CopierHistory after(path);
        after.load();
        if (after.sources().contains(folder) || after.LastCopyOf(folder, now))
            fuzz::Fail("a removed source is still in the history");
    }
    QFile::remove(path);
    return 0;
}
