// A settings file of any content: reading keys and writing one back.
#include "FuzzSupport.h"

#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteScratch("settings.ini", fuzz::Bytes(data, size));
    const IniFile ini(path);
    for (const QString& key : ini.readSectionKeys(QStringLiteral("MamForm")))
        ini.readString(QStringLiteral("MamForm"), key, QStringLiteral("-1"));
    ini.readInteger(QStringLiteral("OrbistoForm"), QStringLiteral("Height"), -1);
    ini.readFlag(QStringLiteral("MamForm"), QStringLiteral("Utc"));

    // A value written is the value read back, whatever else the file holds.
    const QString value = QStringLiteral("12,5 ä€");
    if (ini.writeString(QStringLiteral("MamForm"), QStringLiteral("Fuzz"), value) &&
        ini.readString(QStringLiteral("MamForm"), QStringLiteral("Fuzz"), {}) != value)
        fuzz::Fail("a written value does not read back");
    QFile::remove(path);
    return 0;
}
