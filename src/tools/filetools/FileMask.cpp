/*
 * Decides which files a mask text covers, in two ways that can differ: FileSelected looks for the
 * name's extension inside the mask text, while ListedFiles hands the separate patterns to QDir as
 * wildcards.
 */
#include "tools/filetools/FileMask.h"

#include "core/TextUtils.h"

#include <QDir>

const QStringList& KansixMaskList()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList masks{
        QStringLiteral("*.*"),
        QStringLiteral("*.bat"),
        QStringLiteral("*.cmd"),
        QStringLiteral("*.dfm"),
        QStringLiteral("*.htm"),
        QStringLiteral("*.html"),
        QStringLiteral("*.ini"),
        QStringLiteral("*.mdb"),
        QStringLiteral("*.pas"),
        QStringLiteral("*.php"),
        QStringLiteral("*.txt"),
        QStringLiteral("*.mdb;*.ini"),
        QStringLiteral("*.bat;*.cmd;*.ini;*.htm;*.html;*.pas;*.php;*.txt"),
        QStringLiteral("*.cfg;*.dcu;*.dfm;*.ddp;*.dof;*.dpr;*.pas"),
        QStringLiteral("*.---;*.$$$;*.$db;*.bak;*.chk;*.dp~;*.dmp;*.old;*.tmp;*.temp;*.~txt"),
        QStringLiteral("*.~cfg;*.~dcu;*.~dfm;*.~ddp;*.~dof;*.~dpr;*.~pas"),
    };
    return masks;
}

bool FileSelected(const QString& name, const QString& mask, bool selected)
{
    if (mask.isEmpty())
        return selected;
    if (mask == QStringLiteral("*.*"))
        return true;
    const QString extension = QLatin1Char('.') + ExtractFields(name, QStringLiteral("."), 2, 1);
    // A plain substring test in which letter case counts: "x.htm" gives ".htm", which also occurs
    // in "*.html".
    return mask.contains(extension);
}

QStringList MaskNameFilters(const QString& mask)
{
    QStringList filters;
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // "*.*" meant every file, a name without a point included.
        filters << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    // A mask such as " ; " leaves no pattern and shows every file, as an empty one does.
    if (filters.isEmpty())
        filters << QStringLiteral("*");
    return filters;
}

QStringList ListedFiles(const QString& folder, const QString& mask)
{
    QDir dir(folder);
    dir.setNameFilters(MaskNameFilters(mask));
    // QDir::CaseSensitive governs the name filters, so "*.txt" passes over "A.TXT"; only the
    // sorting ignores case.
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}
