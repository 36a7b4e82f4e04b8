/*
 * Checks the size texts and the page layout of a printed file list against exact expected strings.
 * The layout tests pass files to LayoutFileList, either read from a temporary folder or made up in
 * place, and flatten the placed texts into lines of page, position and text. Comparing whole lists
 * this way also catches extra, missing or reordered texts. Positions depend on the printer metrics
 * and, for long names, on a text width function the test supplies.
 */
#include "tools/filetools/FileListPrint.h"
#include "tools/filetools/FileMask.h"

#include "platform/Drives.h"

#include "support/TestSupport.h"

#include <QFile>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

TEST(FolderSizeText, KiloMegaAndGigaWithOneDecimal)
{
    // Units step by 1000, not 1024. The unit is chosen before rounding, so 999999 stays in Mt and
    // shows as 1000.0 instead of becoming 1.0 Gt.
    const struct {
        qint64 kb;
        QString text;
    } cases[] = {
        {0, u"0 Kt"_s},           {999, u"999 Kt"_s},     {1000, u"1.0 Mt"_s},
        {1500, u"1.5 Mt"_s},      {1250, u"1.2 Mt"_s},    {1350, u"1.4 Mt"_s}, // ties to even
        {999999, u"1000.0 Mt"_s}, {1000000, u"1.0 Gt"_s}, {2345678, u"2.3 Gt"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderSizeText(c.kb), c.text) << c.kb;
}

// 1000000 + 500000 bytes are 1500 Kt, shown as 1.5 Mt. Counting the subfolder too would give three
// files and 2.4 Mt.
TEST(FolderSizeText, LabelOfARealFolder)
{
    TempDir dir;
    dir.write(u"big.bin"_s, QByteArray(1000000, 'x'));
    dir.write(u"half.bin"_s, QByteArray(500000, 'y'));
    dir.write(u"sub/not counted.bin"_s, QByteArray(900000, 'z'));
    EXPECT_EQ(FileCountText(ListedFiles(dir.path(), u"*.*"_s).size(), FolderSizeKB(dir.path())),
              u"2 tiedostoa  (1.5 Mt)"_s);
}

TEST(PrintSizeText, ThousandsRoundedAndGrouped)
{
    // Bytes are rounded to the nearest thousand with ties to even: 1500 and 2500 both give 2, and
    // 2499500 gives 2 500. A file that is not empty shows at least 1 Kt, so 1 byte does not round
    // down to nothing, while 0 bytes give no text.
    const struct {
        qint64 bytes;
        QString text;
    } cases[] = {
        {0, u""_s},
        {1, u"1 Kt"_s},
        {500, u"1 Kt"_s},
        {1000, u"1 Kt"_s},
        {1499, u"1 Kt"_s},
        {1500, u"2 Kt"_s},
        {2500, u"2 Kt"_s},
        {999499, u"999 Kt"_s},
        {2499500, u"2 500 Kt"_s},
        {1234567000, u"1 234 567 Kt"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintSizeText(c.bytes), c.text) << c.bytes;
}

TEST(LayoutFileList, FilesOfARealFolderWithTheirSizesAndDates)
{
    TempDir dir;
    dir.write(u"empty.txt"_s, QByteArray());
    dir.write(u"half.txt"_s, QByteArray(500, 'h'));
    QFile big(dir.file(u"big.bin"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the size without writing the content; 2499500 bytes is a rounding tie that also needs
    // digit grouping.
    ASSERT_TRUE(big.resize(2499500));
    ASSERT_TRUE(big.setFileTime(QDateTime(QDate(2024, 3, 7), QTime(12, 0)), QFileDevice::FileModificationTime));
    big.close();
    QFile half(dir.file(u"half.txt"_s));
    // ReadWrite keeps the 500 bytes already there; WriteOnly would empty the file and its size
    // would vanish from the list.
    ASSERT_TRUE(half.open(QIODevice::ReadWrite));
    ASSERT_TRUE(half.setFileTime(QDateTime(QDate(2023, 12, 24), QTime(8, 0)), QFileDevice::FileModificationTime));
    half.close();

    const QStringList names{u"big.bin"_s, u"empty.txt"_s, u"half.txt"_s};
    const FileListLayout layout = LayoutFileList(u"/kansio"_s, ReadPrintedFiles(dir.path(), names), {});
    QStringList drawn;
    for (const PrintText& t : layout.texts)
        drawn << u"%1 %2,%3%4 %5"_s.arg(t.page).arg(t.x).arg(t.y).arg(t.alignRight ? u"R"_s : QString()).arg(t.text);
    // Rows are 50 apart from 190 on. The R entries give the right edge of their column, and the
    // last line is the number of files.
    EXPECT_EQ(drawn, (QStringList{
                         u"1 200,40 /kansio"_s,
                         u"1 200,190 big.bin"_s,
                         u"1 1500,190R 2 500 Kt"_s,
                         u"1 1900,190R 7.3.2024"_s,
                         u"1 200,240 empty.txt"_s, // an empty file: the name only
                         u"1 200,290 half.txt"_s,
                         u"1 1500,290R 1 Kt"_s,
                         u"1 1900,290R 24.12.2023"_s,
                         u"1 170,340 3"_s,
                     }));
    EXPECT_EQ(layout.pages, 1);
}

TEST(LayoutFileList, NewPagesWithTheirNumbersAtEveryResolution)
{
    const QList<PrintedFile> files{{u"a"_s, 0, {}}, {u"b"_s, 0, {}}, {u"c"_s, 0, {}}, {u"d"_s, 0, {}}};
    // Resolution and page height grow together, so dividing the positions by the scale must give
    // the same list each time.
    for (int scale : {1, 2, 4}) {
        // Room for two files a page: the third one starts page 2 after it.
        const PrinterMetrics printer{300 * scale, 300 * scale, 400 * scale};
        const FileListLayout layout = LayoutFileList(u"/k"_s, files, printer);
        QStringList drawn;
        for (const PrintText& t : layout.texts)
            drawn << u"%1 %2,%3 %4"_s.arg(t.page).arg(t.x / scale).arg(t.y / scale).arg(t.text);
        // Page 2 carries its number at the top in place of the folder name, and the closing 4
        // counts the files of the whole list, not of the page.
        EXPECT_EQ(drawn, (QStringList{u"1 200,40 /k"_s, u"1 200,190 a"_s, u"1 200,240 b"_s, u"1 200,290 c"_s,
                                      u"2 400,40 2"_s, u"2 200,190 d"_s, u"2 170,240 4"_s}))
            << scale;
        EXPECT_EQ(layout.pages, 2);
    }
}

TEST(LayoutFileList, LongNamesNeverRunIntoTheColumnsOrOffThePage)
{
    // Every character 20 pixels wide; the page 2000 wide: 90 characters of
    // name fit on a line, 59 before the size column leave room for "1 Kt".
    const TextWidth width = [](const QString& text) { return int(text.size()) * 20; };
    const PrinterMetrics printer{300, 300, 3300, 2000};
    // Names start at 200. This one ends at 200 + 59 * 20 = 1380, clear of "1 Kt", which takes 1420
    // to 1500. The 70 characters of the next end at 1600, inside the size column, and the 92 of
    // the third would end at 2040, off the page.
    const QString fits(59, u'a');
    const QString reaches(70, u'b');
    const QString wide = QString(90, u'c') + u"dd"_s;
    const QList<PrintedFile> files{{fits, 500, QDate(2024, 3, 7)},
                                   {reaches, 500, QDate(2024, 3, 7)},
                                   {wide, 0, {}},
                                   {u"e"_s, 500, QDate(2024, 3, 7)}};
    const FileListLayout layout = LayoutFileList(u"/k"_s, files, printer, width);
    QStringList drawn;
    for (const PrintText& t : layout.texts)
        drawn << u"%1,%2%3 %4"_s.arg(t.x).arg(t.y).arg(t.alignRight ? u"R"_s : QString()).arg(t.text);
    EXPECT_EQ(drawn, (QStringList{
                         u"200,40 /k"_s,
                         u"200,190 "_s + fits,
                         u"1500,190R 1 Kt"_s,
                         u"1900,190R 7.3.2024"_s,
                         u"200,240 "_s + reaches, // its size and date on the next line
                         u"1500,290R 1 Kt"_s,
                         u"1900,290R 7.3.2024"_s,
                         u"200,340 "_s + QString(90, u'c'), // wider than the page: in two pieces
                         u"200,390 dd"_s,
                         u"200,440 e"_s,
                         u"1500,440R 1 Kt"_s,
                         u"1900,440R 7.3.2024"_s,
                         u"170,490 4"_s,
                     }));

    // The extra lines of a file count for the page too.
    const PrinterMetrics shortPage{300, 300, 400, 2000};
    // The long name takes rows 190 and 240 and "f" takes 290, which fills the page and leaves the
    // file count alone on page 2. If the extra row were not counted, everything would seem to fit
    // on one page.
    const FileListLayout paged =
        LayoutFileList(u"/k"_s, {{reaches, 500, QDate(2024, 3, 7)}, {u"f"_s, 0, {}}}, shortPage, width);
    QStringList pages;
    // Three characters are enough to tell the texts apart, so "1 Kt" appears as "1 K" and the date
    // as "7.3".
    for (const PrintText& t : paged.texts)
        pages << u"%1 %2,%3 %4"_s.arg(t.page).arg(t.x).arg(t.y).arg(t.text.left(3));
    EXPECT_EQ(pages, (QStringList{u"1 200,40 /k"_s, u"1 200,190 bbb"_s, u"1 1500,240 1 K"_s, u"1 1900,240 7.3"_s,
                                  u"1 200,290 f"_s, u"2 400,40 2"_s, u"2 170,190 2"_s}));
    EXPECT_EQ(paged.pages, 2);
}

} // namespace
