// A downloaded version file of any content, and a server folder typed into
// settings.ini: the offered version is one word that is never newer than
// itself, and a folder is used only as an http or https address.
#include "FuzzSupport.h"

#include "tools/version/ReleaseServers.h"
#include "tools/version/VersionNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::Bytes(data, size);
    const QString offered = OfferedVersionFromBytes(input);
    if (offered.contains(QLatin1Char(' ')))
        fuzz::Fail("the offered version is more than one word");
    if (IsNewerVersion(offered, offered))
        fuzz::Fail("a version is newer than itself");
    VersionNumber(QString::fromLatin1(input));

    const QString folder = NormalizedServerFolder(QString::fromUtf8(input));
    if (!folder.isEmpty() && (!(folder.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                                folder.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) ||
                              !folder.endsWith(QLatin1Char('/'))))
        fuzz::Fail("a server folder that is no web address was accepted");
    return 0;
}
