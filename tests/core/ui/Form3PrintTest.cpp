#include "core/AppFolders.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Form3.h"

#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The output window prints every line it holds: a list longer than a page goes on to further
// pages, and a line wider than the paper goes on in the next line, so nothing is cut off.
TEST(OutputWindowPrint, EveryLineWholeOnAsManyPagesAsItTakes)
{
    TempDir dir;
    FolderSet folders;
    folders.dataFolder = folders.documentsFolder = folders.kansixFolder = dir.path();
    SetFolders(folders);
    TForm3 form;
    form.showOutput();
    QStringList names;
    for (int i = 1; i <= 150; ++i) {
        names << QStringLiteral("tiedosto-%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        form.addLine(names.last());
    }
    QString longPath = QStringLiteral("/home/kayttaja/");
    for (int i = 0; i < 40; ++i)
        longPath += QStringLiteral("kansio%1/").arg(i);
    longPath += QStringLiteral("loppu.txt");
    form.addLine(longPath);
    form.setPrintFolder(QStringLiteral("/home/kayttaja"));

    const QString pdf = dir.file(QStringLiteral("out.pdf"));
    Dialogs::setNextPrint(true, pdf);
    form.PrintOutput();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QStringList lines = testsupport::PdfLines(pdf);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().trimmed(), QStringLiteral("/home/kayttaja"));
    const qsizetype column = lines.first().indexOf(QLatin1Char('/'));

    QStringList seen;
    QString joined;
    for (QString l : lines) {
        // A page's first line opens with its form feed.
        if (l.startsWith(QLatin1Char('\f')))
            l.remove(0, 1);
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("tiedosto-"))) {
            seen << t;
            EXPECT_EQ(l.indexOf(QLatin1Char('t')), column) << l.toStdString();
        } else if (t.contains(QStringLiteral("kansio")) || t.contains(QStringLiteral("loppu.txt")) ||
                   t.startsWith(QStringLiteral("/home/kayttaja/"))) {
            joined += t;
        }
    }
    EXPECT_EQ(seen, names);
    EXPECT_EQ(joined, longPath);
}

} // namespace
