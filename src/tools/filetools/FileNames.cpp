/*
 * Builds new names and renames files without overwriting an existing one. The name functions only
 * compute text; RenameNoReplace works on the disk through renameExclusive, whose errno result
 * tells a taken name from other failures. When two spellings differ only in letter case and reach
 * the same file, the rename takes two steps through a temporary name.
 */
#include "tools/filetools/FileNames.h"

#include "core/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QChar upperFi(QChar c)
{
    const char16_t u = c.unicode();
    // The listed letters stand 32 above their capitals, just as a to z do: ä is 0xE4 and Ä is
    // 0xC4.
    if ((u >= u'a' && u <= u'z') || u == u'å' || u == u'ä' || u == u'ö' || u == u'ü')
        return QChar(char16_t(u - 32));
    return c;
}

// 0 on success, else errno.
int renameExclusive(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    // Only these two can mean that the call or its flag isn't supported; another error, such as
    // EEXIST, is the answer itself.
    if (err != EINVAL && err != ENOSYS)
        return err;
    // File systems without the flag: a hard link cannot replace a file either.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    // Both names lead to the file for a moment. If the old one can't be removed, the new one is
    // taken away again, and errno is saved first because that second unlink may change it.
    if (::unlink(from.constData()) != 0) {
        const int unlinkErr = errno;
        ::unlink(to.constData());
        return unlinkErr;
    }
    return 0;
}

bool sameFile(const QByteArray& a, const QByteArray& b)
{
    struct stat sa {
    }, sb{};
    return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

QString LowerName(const QString& name) { return LowerCaseFi(name); }

QString CapitalizeName(const QString& name)
{
    QString result = LowerCaseFi(name);
    if (!result.isEmpty())
        result[0] = upperFi(result[0]);
    return result;
}

NameReplacement ReplaceInName(const QString& name, const QString& oldText, const QString& newText)
{
    NameReplacement r;
    r.newName = name;
    // The test heeds letter case but the replacement doesn't: "ab" to "x" turns "abAB" into "xx"
    // and leaves "AB" alone.
    if (oldText.isEmpty() || !name.contains(oldText, Qt::CaseSensitive))
        return r;
    r.matched = true;
    r.newName.replace(oldText, newText, Qt::CaseInsensitive);
    return r;
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

RenameResult RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const int err = renameExclusive(src, dst);
    if (err == 0)
        return RenameResult::Renamed;
    if (err != EEXIST)
        return RenameResult::Failed;
    // On a case-blind file system the new spelling finds the file itself.
    if (from.compare(to, Qt::CaseInsensitive) != 0 || !sameFile(src, dst))
        return RenameResult::TargetExists;
    // The temporary name lies in the file's own folder, so both steps stay within one directory
    // when only the file name's case changes.
    const QString tmpName =
        QFileInfo(from).absolutePath() + QStringLiteral("/.kansix-") + QUuid::createUuid().toString(QUuid::Id128);
    const QByteArray tmp = QFile::encodeName(tmpName);
    if (renameExclusive(src, tmp) != 0)
        return RenameResult::Failed;
    // Exclusive again, since another process may have taken the new name between the two steps.
    const int second = renameExclusive(tmp, dst);
    if (second == 0)
        return RenameResult::Renamed;
    renameExclusive(tmp, src); // put it back
    return second == EEXIST ? RenameResult::TargetExists : RenameResult::Failed;
}
