/*
 * Works out how this copy may be updated from the portable marker, the folder's owner and access
 * rights, and whether the build holds a release key, and supplies the Finnish note for that mode.
 */
#include "tools/version/Installation.h"

#include "core/AppFolders.h"
#include "tools/version/ReleaseConfig.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ownedAndWritable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Replacing files in a folder needs search permission as well as write. A group-writable
    // folder of another owner is refused.
    return st.st_uid == ::geteuid() && ::access(path.constData(), W_OK | X_OK) == 0;
}

} // namespace

UpdateMode UpdateModeFor(const QString& exeFolder, bool haveReleaseKey)
{
    // Tested before the key, so a package-managed copy without a key is still pointed to the
    // package tools.
    if (!PortableMarkerExists(exeFolder) || !ownedAndWritable(exeFolder))
        return UpdateMode::PackageManaged;
    return haveReleaseKey ? UpdateMode::SelfUpdate : UpdateMode::NoReleaseKey;
}

QString UpdateModeNote(UpdateMode mode)
{
    switch (mode) {
    case UpdateMode::SelfUpdate:
        return {};
    case UpdateMode::PackageManaged:
        return QStringLiteral("Tämä asennus päivitetään järjestelmän pakettityökaluilla.");
    case UpdateMode::NoReleaseKey:
        return QStringLiteral("Tähän ohjelmaan ei ole asennettu julkaisujen tarkistusavainta; "
                              "hae uusi versio verkkosivulta.");
    }
    return {};
}

std::optional<MinisignPublicKey> BuiltInReleaseKey()
{
    return ParseMinisignPublicKey(QByteArrayLiteral(TIKSU_RELEASE_PUBLIC_KEY));
}
