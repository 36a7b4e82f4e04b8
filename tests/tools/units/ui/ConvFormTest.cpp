/*
 * Drives the unit conversion window through its own widgets and compares what its panels, message
 * port, printout and started program show with fixed expectations. A test first calls open(), then
 * picks units and enters text with choose() and type(), or sets the box directly, and reads the
 * result lines back with shown(). Messages land in the recording port, so a test can count them
 * and clear them between steps. Print answers are queued in Dialogs beforehand, so no real dialog
 * has to be answered.
 */
#include "tools/units/ui/ConvForm.h"

#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

using testsupport::TempDir;

namespace {

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// Holds one window per test. The helpers dereference form without a check, so open() must come
// first.
class ConvFormTest : public ::testing::Test {
protected:
    // The window goes before the fixture's members do, so the message port outlives it. If the
    // test already closed the window, the pointer is null and the delete does nothing.
    void TearDown() override { delete form.data(); }

    TConvForm& open()
    {
        form = new TConvForm();
        form->show();
        return *form;
    }
    // What the family's panels show, as "value unit | value unit".
    std::string shown(UnitFamily family) const
    {
        // Walks the panels until valuePanel returns null, so it relies on the form answering null
        // one past a family's last line.
        QStringList lines;
        for (int line = 0; form->valuePanel(family, line); ++line)
            lines << form->valuePanel(family, line)->text() + QLatin1Char(' ') + form->unitPanel(family, line)->text();
        return lines.join(QStringLiteral(" | ")).toStdString();
    }
    // The ASSERT leaves this helper only, not the calling test. The click is a real one, so the
    // form's handler runs even when the unit was already checked.
    void choose(UnitFamily family, const char16_t* unit) const
    {
        const UnitFamilyInfo& info = UnitFamilyOf(family);
        QRadioButton* button = form->unitButton(family, FindUnit(info, text(unit)));
        ASSERT_NE(button, nullptr) << text(unit).toStdString();
        button->click();
    }
    // Types the text key by key, as a user would.
    void type(UnitFamily family, const char16_t* input) const
    {
        // Each key is a separate change of the text, so the form also recomputes for every
        // unfinished number on the way, such as "1" and "10" before "100".
        QLineEdit* box = form->inputBox(family);
        box->clear();
        QTest::keyClicks(box, text(input));
    }

    RecordingMessagePort messages;
    // Becomes null by itself when the window is destroyed, which both TearDown and the closing
    // test depend on.
    QPointer<TConvForm> form;
};

TEST_F(ConvFormTest, OpensWithTheFamiliesAndTheirDefaultUnits)
{
    TConvForm& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Conversions"));
    QStringList menu;
    for (QAction* a : f.menuBar()->actions())
        menu << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(menu, QStringList({QStringLiteral("Close1=&Close Form"), QStringLiteral("Mittano1=&Mittano"),
                                 QStringLiteral("Print1=&Print")}));

    const struct {
        UnitFamily family;
        const char* box;
        const char16_t* checked;
    } expected[] = {
        {UnitFamily::Length, "edtLength", u"feet"},     {UnitFamily::Mass, "edtMass", u"pounds"},
        {UnitFamily::Volume, "edVolume", u"USgallons"}, {UnitFamily::Speed, "edtSpeed", u"m/s"},
        {UnitFamily::Pressure, "edtPressure", u"mb"},   {UnitFamily::Temperature, "edtTemperature", u"Celsius"},
        {UnitFamily::Area, "edtArea", u"sq inch"},      {UnitFamily::Angle, "edtAngle", u"degrees"},
    };
    for (const auto& e : expected) {
        const UnitFamilyInfo& info = UnitFamilyOf(e.family);
        EXPECT_EQ(f.findChild<QLineEdit*>(QString::fromLatin1(e.box)), f.inputBox(e.family)) << e.box;
        // Collects every checked button of the family, so a second checked unit fails the
        // comparison as surely as a wrong one.
        QStringList checked;
        for (int u = 0; u < info.units.size(); ++u) {
            EXPECT_EQ(f.unitButton(e.family, u)->text(), info.units[u]);
            if (f.unitButton(e.family, u)->isChecked())
                checked << info.units[u];
        }
        EXPECT_EQ(checked, QStringList{text(e.checked)}) << e.box;
        // One past the last unit or result line must give null, not a neighbour's widget. shown()
        // ends its loop on that.
        EXPECT_EQ(f.unitButton(e.family, int(info.units.size())), nullptr);
        EXPECT_NE(f.valuePanel(e.family, info.resultLines - 1), nullptr) << e.box;
        EXPECT_EQ(f.valuePanel(e.family, info.resultLines), nullptr) << e.box;
        // Nothing typed, nothing shown.
        EXPECT_EQ(f.valuePanel(e.family, 0)->text(), QString()) << e.box;
    }
    EXPECT_NE(f.findChild<QRadioButton*>(QStringLiteral("rbSpeedMs")), nullptr);
    EXPECT_NE(f.findChild<QLabel*>(QStringLiteral("lbAreaUnit2")), nullptr);
}

// The box's change and the unit's click both recompute the family, and only it.
TEST_F(ConvFormTest, TypingAndChoosingAUnitRecompute)
{
    open();
    // The rows run in order on one window. 39 inches are 99.06 cm, but 40 inches are 101.6 cm and
    // appear as 1.02 m, so the two rows sit on either side of the switch from cm to m. 10.5 knots
    // is still 3 beaufort, since force 4 starts at 11 knots in the Beaufort test's table. "12abc"
    // counts as 12, which gives 53.6 and is shown as 54.
    const struct {
        UnitFamily family;
        const char16_t* unit;
        const char16_t* input;
        const char* lines;
    } cases[] = {
        {UnitFamily::Temperature, u"Celsius", u"100", "212 Fahrenheit"},
        {UnitFamily::Temperature, u"Fahrenheit", u"212", "100 Celsius"},
        {UnitFamily::Speed, u"knots", u"10", "5.1 m/s | 18.5 km/h | 3 beaufort"},
        {UnitFamily::Speed, u"knots", u"0.9", "0.5 m/s | 1.7 km/h | 0 beaufort"},
        {UnitFamily::Speed, u"m/s", u"2.5", "4.9 knots | 9.0 km/h | 2 beaufort"},
        {UnitFamily::Length, u"inches", u"39", "3.25 feet | 99.06 cm | 0.001 NM"},
        {UnitFamily::Length, u"inches", u"40", "3.33 feet | 1.02 m | 0.001 NM"},
        {UnitFamily::Angle, u"radians", u"1", "57.30 degrees | 3437.75 minutes | 206264.880 seconds"},
        {UnitFamily::Angle, u"degrees", u"180", "10800.00 minutes | 648000 seconds | 3.1416 radians"},
        {UnitFamily::Pressure, u"mb", u"1013.25", "759.94 mmHg | 29.921 IM"},
        {UnitFamily::Mass, u"pounds", u"2.2", "35.2 ounces | 0.998 kilograms"},
        {UnitFamily::Volume, u"liters", u"10", "2.642 USgallons | 2.200 BIgallons"},
        {UnitFamily::Area, u"sq feet", u"0.5", "72.00 sq inches | 464.5 sq cm"},
        {UnitFamily::Temperature, u"Celsius", u"12,5", "54 Fahrenheit"},
        // A decimal comma is the decimal mark, as a Finnish user types it.
        {UnitFamily::Length, u"meters", u"1,5", "59.06 inches | 4.92 feet | 0.001 NM"},
        {UnitFamily::Speed, u"knots", u"10,5", "5.4 m/s | 19.4 km/h | 3 beaufort"},
        {UnitFamily::Temperature, u"Celsius", u"12abc", "54 Fahrenheit"}, // the leading number counts
    };
    for (const auto& c : cases) {
        // The unit comes first, so the click recomputes the text left by an earlier row and the
        // typing then produces the lines that are compared.
        choose(c.family, c.unit);
        type(c.family, c.input);
        EXPECT_EQ(shown(c.family), c.lines) << text(c.input).toStdString() << " " << text(c.unit).toStdString();
    }

    // Another unit for the same text: 100 Fahrenheit, then Celsius again.
    type(UnitFamily::Temperature, u"100");
    // No key is pressed here, so the new line can come only from the click: (100 - 32) * 5 / 9 =
    // 37.8, shown as 38.
    choose(UnitFamily::Temperature, u"Fahrenheit");
    EXPECT_EQ(shown(UnitFamily::Temperature), "38 Celsius");
    choose(UnitFamily::Temperature, u"Celsius");
    EXPECT_EQ(shown(UnitFamily::Temperature), "212 Fahrenheit");
    // The other families kept their lines.
    EXPECT_EQ(shown(UnitFamily::Mass), "35.2 ounces | 0.998 kilograms");

    // Emptying a box empties its values and units.
    form->inputBox(UnitFamily::Speed)->clear();
    // An empty value and an empty unit still have the separating space between them, so three
    // emptied lines read as three single spaces joined by " | ".
    EXPECT_EQ(shown(UnitFamily::Speed), "  |   |  ");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The form may rewrite the box while handling its change, which changes the text a second time.
// The test checks the text left in the box and that such a nested change does not repeat the
// warning.
TEST_F(ConvFormTest, BeaufortBoxKeepsItsWholePartAndWarnsOnce)
{
    open();
    choose(UnitFamily::Speed, u"beaufort");
    QLineEdit* box = form->inputBox(UnitFamily::Speed);

    // The second column is what the box holds afterwards: 4.7 is cut to 4, not rounded to 5. Force
    // 12 has no upper end, so its lines use "≥" instead of a range.
    const struct {
        const char16_t* input;
        const char16_t* box;
        const char* lines;
        int messages;
    } cases[] = {
        {u"4.7", u"4", "11 - 15 knots | 5.7 - 7.7 m/s | 20.4 - 27.8 km/h", 0},
        {u"12.5", u"12", "≥ 64 knots | ≥ 32.9 m/s | ≥ 118.5 km/h", 0},
        {u"0", u"0", "0 knots | 0 m/s | 0 km/h", 0},
    };
    for (const auto& c : cases) {
        box->setText(text(c.input));
        EXPECT_EQ(box->text(), text(c.box));
        EXPECT_EQ(shown(UnitFamily::Speed), c.lines) << text(c.input).toStdString();
        EXPECT_TRUE(messages.texts().isEmpty());
    }

    // Out of the scale: the message once, whether or not the box was rewritten.
    for (const char16_t* input : {u"13.5", u"-1", u"13"}) {
        messages.clear();
        box->setText(text(input));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Scale is '0-12'")}) << text(input).toStdString();
        EXPECT_EQ(shown(UnitFamily::Speed), "  |   |  ") << text(input).toStdString();
    }
    // The rejected number stays in the box for the user to correct; only the result lines are
    // emptied.
    EXPECT_EQ(box->text(), QStringLiteral("13"));

    // Typed key by key, "13" warns at its second key only.
    messages.clear();
    // The first key makes "1", which is on the scale and gives no message, so the count of one
    // belongs to "13".
    type(UnitFamily::Speed, u"13");
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(ConvFormTest, AResultTooLargeToShowEmptiesTheLinesAndSaysSo)
{
    open();
    // Gives another family some lines, so that the check further down can show they survive the
    // failures in Length.
    type(UnitFamily::Mass, u"2.2");
    choose(UnitFamily::Length, u"feet");
    type(UnitFamily::Length, u"40");
    const std::string before = shown(UnitFamily::Length);
    ASSERT_EQ(before, "480.00 inches | 12.19 m | 0.007 NM");

    // No "∞" and no cut digits: the message, and nothing that could be misread.
    for (const char16_t* input : {u"1e308", u"1e400", u"-1e20"}) {
        messages.clear();
        // Set in one step, because typing would recompute at each key and the message count would
        // depend on the unfinished numbers.
        form->inputBox(UnitFamily::Length)->setText(text(input));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Liian iso luku")}) << text(input).toStdString();
        // value(0) gives a default request when none was recorded, so a missing message fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(messages.requests().value(0).caption, QStringLiteral("Conversions"));
        EXPECT_EQ(shown(UnitFamily::Length), "  |   |  ") << text(input).toStdString();
    }
    // Another family is not touched, and a number that fits is shown again.
    EXPECT_EQ(shown(UnitFamily::Mass), "35.2 ounces | 0.998 kilograms");
    messages.clear();
    type(UnitFamily::Length, u"40");
    EXPECT_EQ(shown(UnitFamily::Length), before);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ConvFormTest, PrintsTheWindowImageOnlyWhenTheDialogIsAccepted)
{
    open();
    type(UnitFamily::Length, u"40");
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("conv.pdf"));

    Dialogs::setNextPrint(false);
    form->findChild<QAction*>(QStringLiteral("Print1"))->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    // The second argument is the file the accepted print goes to. The answer is set again because
    // it holds for the next print.
    Dialogs::setNextPrint(true, pdf);
    form->findChild<QAction*>(QStringLiteral("Print1"))->trigger();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The window's image is in it: far more than an empty page.
    EXPECT_GT(bytes.size(), 10000);

    // Read back: one page holding one picture, and that picture is the window
    // as it looks, the typed length's lines included.
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    // A missing tool fails the test instead of skipping the comparison below.
    ASSERT_FALSE(pdfimages.isEmpty()) << "pdfimages is missing";
    QProcess extract;
    extract.start(pdfimages, {QStringLiteral("-png"), pdf, dir.file(QStringLiteral("page"))});
    ASSERT_TRUE(extract.waitForFinished(20000) && extract.exitCode() == 0);
    // The tool numbers its output from 000. A second picture, or a separate transparency mask,
    // would come out as another file and break the comparison.
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(images, QStringList{QStringLiteral("page-000.png")});
    const QImage image(dir.file(images.front()));
    // The window is grabbed again in its unchanged state. Both pictures are brought to the same
    // format without alpha, so the pixel values can be compared directly.
    const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Must stop the test on a mismatch, since the loops below use the window's width and height to
    // index both pictures.
    ASSERT_EQ(image.size(), window.size());
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            // The three channel differences are added up: 16 in each makes 48 and still passes, 17
            // in each makes 51 and counts as differing.
            const QRgb a = window.pixel(x, y), b = picture.pixel(x, y);
            // The page may store the picture with a lossy compression.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 48)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// A stand-in converter program that notes its arguments and folder.
QByteArray fakeProgram(const QString& note)
{
    // The script writes one line, the argument count and the current folder, for example "0
    // /tmp/abc".
    return QStringLiteral("#!/bin/sh\necho \"$# $(pwd)\" > '%1'\n").arg(note).toUtf8();
}

TEST_F(ConvFormTest, MenuStartsTheConverterProgramBesideTheMainProgram)
{
    TConvForm& f = open();
    // The default path is built from the folder of the running executable, which here is the test
    // program.
    EXPECT_EQ(f.converterProgram(), QCoreApplication::applicationDirPath() + QStringLiteral("/Mittano"));

    TempDir dir;
    const QString note = dir.file(QStringLiteral("started"));
    dir.write(QStringLiteral("Mittano"), fakeProgram(note));
    const QString program = dir.file(QStringLiteral("Mittano"));
    f.setConverterProgram(program);

    // Not executable: nothing is started and nothing said.
    EXPECT_FALSE(f.Mittano1Click());
    // The file is unchanged but for its permissions, so the execute bit is what separates the
    // refused start above from the one below.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    f.findChild<QAction*>(QStringLiteral("Mittano1"))->trigger();
    // The program runs on its own, so its note has to be waited for. The shell creates the file
    // before echo fills it, hence the test for size and not for existence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(note).size() > 0; }, 10000));
    QFile noted(note);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    // No arguments, started in its own folder.
    const QString expected = QStringLiteral("0 ") + dir.path().chopped(1) + QLatin1Char('\n');
    EXPECT_EQ(QString::fromUtf8(noted.readAll()), expected);

    // Missing: nothing happens, no message.
    f.setConverterProgram(dir.file(QStringLiteral("none/Mittano")));
    EXPECT_FALSE(f.Mittano1Click());
    f.setConverterProgram(dir.path()); // a folder is no program
    EXPECT_FALSE(f.Mittano1Click());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ConvFormTest, CloseFormDestroysTheWindow)
{
    open();
    form->findChild<QAction*>(QStringLiteral("Close1"))->trigger();
    // Turns the event loop while waiting, so a deletion that is deferred to the loop also gets its
    // chance to run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 3000));
}

} // namespace
