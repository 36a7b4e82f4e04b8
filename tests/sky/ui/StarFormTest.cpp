/*
 * Drives the star list window as a user does and checks its grid, fields, messages, prints and
 * stored position. A test writes a catalogue into the fixture's temporary folder, shows the form,
 * which reads the file at each showing, and then clicks rows, buttons or menu actions. Catalogues
 * are either the shipped one or built from made-up stars. The form's messages land in the
 * fixture's recorder, and answers to print dialogs are set beforehand.
 */
#include "SkyUiSupport.h"

#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "sky/StarCatalogue.h"
#include "sky/ui/StarForm.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using skytest::SkyWindows;

namespace {

// The records are joined without header or separator, so grid row n, counted from 0, is star n of
// the list, and a few bytes cut from the end damage only the last record.
QByteArray Records(const QList<StarRecord>& stars)
{
    QByteArray bytes;
    for (const StarRecord& s : stars)
        bytes += EncodeStarRecord(s);
    return bytes;
}

// Builds a star from its index so that rows can be told apart: Star(2) has right ascension
// 02:02:07.5, declination -43:30:00.0 and number 100002. The remainders keep hours, minutes and
// degrees in range for large indices.
StarRecord Star(int i)
{
    return {QStringLiteral("Tähti %1").arg(i),
            QStringLiteral("%1:%2:07.5").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1:30:00.0").arg(i % 90 - 45),
            QStringLiteral("0.0012"),
            QStringLiteral("-0.045"),
            QString::number(100000 + i),
            QStringLiteral("2.35")};
}

class StarWindow : public SkyWindows {
protected:
    void writeCatalogue(const QByteArray& bytes) const { dir.write(kStarFileName, bytes); }
    void writeShipped() const
    {
        QFile shipped(testsupport::sourceDataFolder() + QStringLiteral("/Mstars.dat"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeCatalogue(shipped.readAll());
    }
    static void clickRow(TStarForm& w, int row)
    {
        const QModelIndex index = w.StringGrid1->model()->index(row, 0);
        // A row outside the visible part, such as 9999 in a long list, has no place in the
        // viewport to click; scrolling first makes visualRect give a spot that the mouse event can
        // hit.
        w.StringGrid1->scrollTo(index);
        QTest::mouseClick(w.StringGrid1->viewport(), Qt::LeftButton, {}, w.StringGrid1->visualRect(index).center());
    }
    static QStringList fields(const TStarForm& w)
    {
        return {w.Edit1->text(), w.Edit2->text(), w.Edit3->text(), w.Edit4->text(),
                w.Edit5->text(), w.Edit6->text(), w.Edit7->text()};
    }
};

TEST_F(StarWindow, ShowsTheShippedCatalogueWithItsHeadingsAndHints)
{
    writeShipped();
    TStarForm w;
    // An old text is put in before showing, since fields that were empty anyway would prove
    // nothing about the clearing.
    w.Edit1->setText(QStringLiteral("vanha"));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tähdet"));
    EXPECT_EQ(w.objectName(), QStringLiteral("StarForm"));
    EXPECT_TRUE(w.Edit1->text().isEmpty()) << "showing empties the fields";
    // The label is expected to say one less than the grid has rows, 57 for 58 here.
    EXPECT_EQ(w.StringGrid1->model()->rowCount(), 58);
    EXPECT_EQ(w.StringGrid1->model()->columnCount(), 7);
    EXPECT_EQ(w.lblNumberStars->text(), QStringLiteral("Tiedostossa tähtiä: 57"));
    // 75 pixels at least, and wide enough for the catalogue's texts in the window's font.
    EXPECT_GE(w.StringGrid1->columnWidth(6), 75);
    EXPECT_GE(w.StringGrid1->columnWidth(1), w.fontMetrics().horizontalAdvance(QStringLiteral("-16:42:57.99")));
    EXPECT_EQ(w.StringGrid1->rowHeight(0), 18);
    EXPECT_EQ(w.StringGrid1->toolTip(), QStringLiteral("Valitse tähti klikkaamalla"));

    // Headings above the grid carry the hints; the fields theirs.
    QMap<QString, QString> hints;
    // The hints are kept by label text; a heading that is missing or has no hint gives an empty
    // string below and fails its check.
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (!l->toolTip().isEmpty())
            hints.insert(l->text(), l->toolTip());
    EXPECT_EQ(hints.value(QStringLiteral("Rektaskensio")), QStringLiteral("Epookki 2000.0"));
    EXPECT_EQ(hints.value(QStringLiteral("Deklinaatio")), QStringLiteral("Epookki 2000.0"));
    EXPECT_EQ(hints.value(QStringLiteral("PrpA")), QStringLiteral("Ominaisliike rektaskensiossa"));
    EXPECT_EQ(hints.value(QStringLiteral("PrpD")), QStringLiteral("Ominaisliike deklinaatiossa"));
    EXPECT_EQ(hints.value(QStringLiteral("SAO")), QStringLiteral("Tähtiluettelon numero"));
    EXPECT_EQ(hints.value(QStringLiteral("Vmagn")), QStringLiteral("Visuaalinen magnitude"));
    EXPECT_EQ(w.Edit6->toolTip(), QStringLiteral("Smithsonian Astrophysical  Observatoryn luettelonumero"));
    EXPECT_EQ(w.Values->text(), QStringLiteral("Tähti&arvot"));
    EXPECT_EQ(w.Values->toolTip(), QStringLiteral("Tulostaa valitun tähden arvot"));
    QStringList menu;
    for (const QAction* a : w.menuBar()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{QStringLiteral("&Sulje lomake"), QStringLiteral("&Tulosta sivu"),
                                 QStringLiteral("Tu&losta tähtiluettelo"), QStringLiteral("&Neuvoja")}));

    // Rigil Kentaurus fills its field of 15 characters and is shown whole.
    const QList<StarRecord> stars = ReadStarCatalogue(dir.file(kStarFileName)).records;
    const auto rigil = std::find_if(stars.begin(), stars.end(),
                                    [](const StarRecord& s) { return s.name == QStringLiteral("Rigil Kentaurus"); });
    ASSERT_NE(rigil, stars.end());
    clickRow(w, int(rigil - stars.begin()));
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("Rigil Kentaurus"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StarWindow, ChoosingARowCopiesItsCellsCutToTheFields)
{
    // These values test the borders: the sign of -00 would be lost if the degrees were turned into
    // a number, and the magnitude is longer than its field.
    const StarRecord south{QStringLiteral("Etelä"),    QStringLiteral("12:34:56.789"), QStringLiteral("-00:30:00.00"),
                           QStringLiteral("-0.12345"), QStringLiteral("12.34567"),     QStringLiteral("987654"),
                           QStringLiteral("-1.46")};
    writeCatalogue(Records({Star(1), south}));
    TStarForm w;
    w.show();
    clickRow(w, 1);
    // The magnitude field holds four characters.
    EXPECT_EQ(fields(w), (QStringList{QStringLiteral("Etelä"), QStringLiteral("12:34:56.789"),
                                      QStringLiteral("-00:30:00.00"), QStringLiteral("-0.12345"),
                                      QStringLiteral("12.34567"), QStringLiteral("987654"), QStringLiteral("-1.4")}));
    const astro::StarData star = w.chosenStar();
    EXPECT_EQ(star.name, "Etelä");
    EXPECT_EQ(star.declination, "-00:30:00.00");
    EXPECT_EQ(star.properMotionDec, "12.34567");
    // The chosen star is expected to carry what the field shows, the cut -1.4 and not the -1.46
    // given above.
    EXPECT_EQ(star.magnitude, "-1.4");

    // Shown again, the fields are empty until a row is chosen.
    w.close();
    w.show();
    EXPECT_EQ(fields(w), QStringList(7, QString()));
}

TEST_F(StarWindow, ValuesNeedAChosenStar)
{
    writeCatalogue(Records({Star(1), Star(2)}));
    TStarForm w;
    w.show();
    QList<astro::StarData> asked;
    QObject::connect(&w, &TStarForm::starValuesRequested, [&asked](const astro::StarData& s) { asked << s; });
    QTest::mouseClick(w.Values, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Valitse jokin tähti")});

    // Rows count from 0, so row 1 is Star(2), whose hour and minute are both 02.
    clickRow(w, 1);
    QTest::mouseClick(w.Values, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    const astro::StarData star = asked.front();
    EXPECT_EQ(star.name, "Tähti 2");
    EXPECT_EQ(star.rightAscension, "02:02:07.5");
}

// One form goes through all the cases, since what it showed before matters: a missing file leaves
// the old rows, while a damaged file replaces them with the whole records it holds.
TEST_F(StarWindow, MissingOrDamagedCatalogues)
{
    writeCatalogue(Records({Star(1), Star(2), Star(3)}));
    TStarForm w;
    w.show();
    ASSERT_EQ(w.StringGrid1->model()->rowCount(), 3);
    w.close();

    // Missing: the message with the path, and the list as it was.
    QFile::remove(dir.file(kStarFileName));
    w.show();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista ") + dir.file(kStarFileName)});
    EXPECT_EQ(w.StringGrid1->model()->rowCount(), 3);
    EXPECT_EQ(w.lblNumberStars->text(), QStringLiteral("Tiedostossa tähtiä: 2"));
    messages.clear();

    // Only whole records count: two records less 10 bytes leave one row, and 5 * 73 + 7 = 372
    // bytes leave five rows with 7 bytes unused. Garbage stays last because the click after the
    // loop needs its fifth row.
    const struct {
        const char* what;
        QByteArray bytes;
        int rows;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"truncated last record", Records({Star(1), Star(2)}).chopped(10), 1},
        {"garbage", QByteArray(5 * 73 + 7, char(0xFF)), 5},
    };
    for (const auto& c : cases) {
        w.close();
        writeCatalogue(c.bytes);
        w.show();
        EXPECT_EQ(w.StringGrid1->model()->rowCount(), c.rows) << c.what;
        EXPECT_EQ(w.lblNumberStars->text(), QStringLiteral("Tiedostossa tähtiä: %1").arg(std::max(c.rows - 1, 0)))
            << c.what;
    }
    // Garbage rows can be chosen and shown without harm: every field is cut to its width.
    clickRow(w, 4);
    EXPECT_EQ(w.Edit1->text().size(), 15);
    EXPECT_EQ(w.Edit7->text().size(), 4);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StarWindow, TenThousandRecords)
{
    QList<StarRecord> stars;
    for (int i = 0; i < 10000; ++i)
        stars << Star(i);
    writeCatalogue(Records(stars));
    TStarForm w;
    w.show();
    ASSERT_EQ(w.StringGrid1->model()->rowCount(), 10000);
    EXPECT_EQ(w.lblNumberStars->text(), QStringLiteral("Tiedostossa tähtiä: 9999"));
    clickRow(w, 9999);
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("Tähti 9999"));
    EXPECT_EQ(w.Edit6->text(), QStringLiteral("109999"));
}

// The pages of a PDF file that Qt wrote.
int PdfPages(const QString& path)
{
    QFile f(path);
    // -1 sets a file that cannot be opened apart from one without pages.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    // The character after Page matters: without it, /Type /Pages, the node that groups the pages,
    // would be counted too.
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page "));
}

TEST_F(StarWindow, PrintsThePageAndTheListOnItsPages)
{
    QList<StarRecord> stars;
    for (int i = 0; i < 100; ++i)
        stars << Star(i);
    writeCatalogue(Records(stars));
    TStarForm w;
    w.show();

    const QString list = dir.file(QStringLiteral("list.pdf"));
    // The refused dialog comes first, while no file exists yet, so the check shows that refusing
    // writes nothing.
    Dialogs::setNextPrint(false);
    w.findChild<QAction*>(QStringLiteral("Tulostaluettelo1"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(list));
    // 47 rows on the first page, 48 on the next, the rest on the third.
    Dialogs::setNextPrint(true, list);
    w.findChild<QAction*>(QStringLiteral("Tulostaluettelo1"))->trigger();
    // 47 + 48 = 95 stars fill two pages, and the last 5 of the 100 need a third.
    EXPECT_EQ(PdfPages(list), 3);

    // The page itself goes out without a dialog; the test's answer stands in for the printer.
    const QString page = dir.file(QStringLiteral("page.pdf"));
    Dialogs::setNextPrint(true, page);
    w.findChild<QAction*>(QStringLiteral("Tulostasivu1"))->trigger();
    EXPECT_EQ(PdfPages(page), 1);
    EXPECT_GT(QFileInfo(page).size(), 1000);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The printed list reads as the window: the headings, then each star's seven values on one
// line, apart, each column starting where its heading does; every star there, the count last.
TEST_F(StarWindow, ThePrintedListReadsInColumns)
{
    writeShipped();
    TStarForm w;
    w.show();
    const QList<QStringList>& rows = w.grid().rows();
    ASSERT_GT(rows.size(), 50);
    const QString pdf = dir.file(QStringLiteral("list.pdf"));
    Dialogs::setNextPrint(true, pdf);
    w.findChild<QAction*>(QStringLiteral("Tulostaluettelo1"))->trigger();
    const QStringList lines = testsupport::PdfLines(pdf);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().trimmed(), QStringLiteral("Luettelo navigaatiotähdistä"));
    EXPECT_EQ(lines.last().trimmed(), w.lblNumberStars->text());

    // The headings' columns, from the first heading line.
    QList<qsizetype> columns;
    for (const QString& l : lines) {
        if (!l.trimmed().startsWith(QStringLiteral("Nimi")))
            continue;
        // The word borders keep a heading from being found inside a longer word. A heading that is
        // not found gives -1, and after the first one that breaks the rising order asked for
        // below.
        for (const QString& h : StarListHeadings())
            columns << l.indexOf(QRegularExpression(QStringLiteral("\\b") + h + QStringLiteral("\\b")));
        break;
    }
    ASSERT_EQ(columns.size(), 7);
    for (qsizetype c = 1; c < 7; ++c)
        ASSERT_GT(columns[c], columns[c - 1]);

    int seen = 0;
    for (const QStringList& row : rows) {
        const QString name = row[0];
        QString line;
        // The two blanks after the name keep a short name from matching a longer one that starts
        // with it; if several lines match, the last is used.
        for (const QString& l : lines)
            if (l.trimmed().startsWith(name + QStringLiteral("  ")))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << name.toStdString();
        ++seen;
        // Each value whole, at its heading's column, with blanks before the next.
        for (qsizetype c = 0; c < 7; ++c) {
            const QString value = row[c].trimmed();
            EXPECT_EQ(line.mid(columns[c], value.size()), value) << name.toStdString() << " column " << c << "\n"
                                                                 << line.toStdString();
            // The two characters after a value must be blank: a name of 15 characters starting at
            // position p leaves p + 15 and p + 16 empty. The last column has no neighbour to be
            // kept apart from.
            if (c < 6) {
                EXPECT_TRUE(line.mid(columns[c] + value.size(), 2).trimmed().isEmpty()) << line.toStdString();
            }
        }
    }
    EXPECT_EQ(seen, rows.size());
}

TEST_F(StarWindow, PositionIsKeptInTheSettings)
{
    writeCatalogue(Records({Star(1)}));
    // The position is stored with y before x, so 0,43,4 means x 4 and y 43. It is written before
    // the form is made, because the position is checked before showing.
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nfStarf=0,43,4\r\n");
    TStarForm w;
    EXPECT_EQ(w.pos(), QPoint(4, 43));
    w.show();
    w.move(150, 70);
    w.findChild<QAction*>(QStringLiteral("Sulje1"))->trigger();
    EXPECT_FALSE(w.isVisible());
    // Compared with where the window really is, as a window manager may not place it at exactly
    // 150, 70; if it does, the entry reads 0,70,150.
    EXPECT_EQ(orbistoKey("fStarf"), QStringLiteral("0,%1,%2").arg(w.y()).arg(w.x()));
}

} // namespace
