/*
 * Tests the window that computes and draws Jupiter's four moons. Each test builds a TJupiterForm
 * on the fixture's context, and those about the moons feed it a Julian date or ready X and Y
 * values. The numbers in the text fields are then checked against expected values, and the painted
 * image is probed at the places those fields name. Date, time and stored position are set up
 * before the form is built, because it takes them over while opening.
 */
#include "SkyUiSupport.h"

#include "astro/ui/QtJupiterCanvas.h"
#include "core/ui/Dialogs.h"
#include "sky/ui/JupiterForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using skytest::SkyWindows;

namespace {

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// qRgb sets alpha to 255, so pixels are ORed with 0xFF000000 before a comparison and the colour
// alone decides.
QRgb Rgb(astro::CanvasColor c) { return qRgb(c.r, c.g, c.b); }

// Pixels of the digit's colour in the box of a digit written with its top-left corner at (x, y).
int DigitInk(const QImage& image, int x, int y)
{
    int ink = 0;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 12; ++dx) {
            const QPoint p(x + dx, y + dy);
            // The box can pass the edge: at x = 336 it reaches 347, while PaintBox1 is 345 wide.
            // QImage::pixel gives no defined result outside the image, so the bounds are tested
            // first.
            if (image.rect().contains(p) && (image.pixel(p) | 0xFF000000u) == Rgb(astro::kJupiterDigit))
                ++ink;
        }
    return ink;
}

class JupiterWindow : public SkyWindows {
protected:
    static QStringList column(const std::array<QLineEdit*, 4>& edits)
    {
        QStringList texts;
        for (const QLineEdit* e : edits)
            texts << e->text();
        return texts;
    }
};

// 1992 December 16 at 0h UT, JDE 2448972.50068: the worked example of the low-accuracy method.
// The method's coefficients give each X within 0.01 of the book's printed answer.
TEST_F(JupiterWindow, WorkedExampleInTheFieldsAndThePicture)
{
    TJupiterForm w(&context);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Jupiterin 4 satelliittia"));
    EXPECT_EQ(w.PaintBox1->size(), QSize(345, 217));
    // The second argument is in hours: 0.00068 day * 24 = 0.01632 h after 0h.
    w.JupiterMoonsLow(2448972.5, 0.00068 * 24.0);
    EXPECT_EQ(column(w.edX), Texts({"-3.45", "7.45", "1.24", "7.09"}));
    EXPECT_EQ(column(w.edY), Texts({"0.21", "0.25", "0.65", "1.10"}));
    // mid(1) drops the first line, a notice that is checked separately by its beginning.
    EXPECT_EQ(w.Memo1->toPlainText().split(QLatin1Char('\n')).mid(1),
              Texts({"1 = Io", "2 = Europa", "3 = Ganymedes", "4 = Callisto"}));
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(QStringLiteral("Jos X-koordinaatin itseisarvo >25")));

    // The naked eye: west on the right, north up. Each digit is drawn where its fields say.
    const QImage& image = w.PaintBox1->image();
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, Rgb(astro::kJupiterBackground));
    EXPECT_EQ(image.pixel(171, 105) | 0xFF000000u, Rgb(astro::kJupiterDisk));
    // 14 pixels above the disk pixel just tested, on the same column.
    EXPECT_EQ(image.pixel(171, 91) | 0xFF000000u, Rgb(astro::kJupiterOutline)) << "the white rim";
    for (std::size_t i = 0; i < 4; ++i) {
        const int px = w.edPx[i]->text().toInt();
        const int py = w.edPy[i]->text().toInt();
        // A low threshold instead of an exact count, since the pixels of a glyph depend on the
        // font.
        EXPECT_GT(DigitInk(image, px, py), 3) << "moon " << i + 1;
    }
    // Europa (X = +7.44, west) is right of the disk, Io (X = -3.44) left of it.
    EXPECT_GT(w.edPx[1]->text().toInt(), 186);
    EXPECT_LT(w.edPx[0]->text().toInt(), 171);
    EXPECT_EQ(w.compass[0]->text(), QStringLiteral("N"));
    EXPECT_EQ(w.compass[3]->text(), QStringLiteral("W"));
}

TEST_F(JupiterWindow, TelescopeMirrorsTheKeptMoonsWithoutANewComputation)
{
    TJupiterForm w(&context);
    w.show();
    // Beyond 25 radii listed as it is, drawn at 25; X = 0 drawn 5 s left of the centre line.
    w.DrawJupiterMoons({{27.3, 0.0, -4.0, 12.0}, {0.5, 1.0, -0.4, 0.0}});
    EXPECT_EQ(column(w.edX), Texts({"27.30", "0.00", "-4.00", "12.00"}));
    // The numbers fit 186 + 6X for positive X and 156 + 6X otherwise: 12 gives 258, -4 gives 132,
    // and 27.3 cut to 25 gives 336.
    EXPECT_EQ(column(w.edPx), Texts({"336", "156", "132", "258"}));
    // Up is a smaller y: 90 - 6Y for positive Y (0.5 gives 87), otherwise 120 - 6Y (-0.4 gives
    // 122.4, shown as 122).
    EXPECT_EQ(column(w.edPy), Texts({"87", "84", "122", "120"}));
    // Held by value, so the redraws below leave this picture as it is for the comparisons.
    const QImage eye = w.PaintBox1->image();

    w.cbTelescope->setChecked(true);
    EXPECT_EQ(column(w.edX), Texts({"27.30", "0.00", "-4.00", "12.00"}));
    // Both axes change sign, but X = 0 stays on the left at 156: 12 becomes -12, and 156 - 72 =
    // 84.
    EXPECT_EQ(column(w.edPx), Texts({"6", "156", "210", "84"}));
    EXPECT_EQ(column(w.edPy), Texts({"123", "126", "88", "120"}));
    EXPECT_EQ(w.compass[0]->text(), QStringLiteral("S"));
    EXPECT_EQ(w.compass[1]->text(), QStringLiteral("N"));
    EXPECT_EQ(w.compass[2]->text(), QStringLiteral("W"));
    EXPECT_EQ(w.compass[3]->text(), QStringLiteral("E"));
    const QImage scope = w.PaintBox1->image();
    EXPECT_NE(eye, scope);
    EXPECT_GT(DigitInk(scope, 6, 123), 3);
    // The first moon's former place must be empty, so the old picture was not simply painted over.
    EXPECT_EQ(DigitInk(scope, 336, 87), 0);

    w.cbTelescope->setChecked(false);
    EXPECT_EQ(w.PaintBox1->image(), eye);
}

TEST_F(JupiterWindow, DateAndLocalTimeOfTheSkyContext)
{
    ObservingPlace p;
    // Local time is UT minus the difference: 10:00 - (-2) = 12:00.
    p.difference = QStringLiteral("-2");
    context.setPlace(p);
    context.setDate(QDate(2024, 1, 15));
    context.setUtTime(QStringLiteral("10:00:00"));
    TJupiterForm w(&context);
    w.show();
    EXPECT_EQ(w.edDate->text(), QStringLiteral("15.1.2024"));
    EXPECT_EQ(w.lbWeekday->text(), QStringLiteral("maanantai"));
    EXPECT_EQ(w.edLocTime->text(), QStringLiteral("12:00:00"));

    // Clicking "Päivämäärä" or "Paikallisaika" reads them again.
    context.setDate(QDate(2024, 1, 16));
    // An open window does not follow the context by itself; it keeps the old date until the label
    // is clicked.
    EXPECT_EQ(w.edDate->text(), QStringLiteral("15.1.2024"));
    QTest::mouseClick(w.Label14, Qt::LeftButton);
    EXPECT_EQ(w.edDate->text(), QStringLiteral("16.1.2024"));
    EXPECT_EQ(w.lbWeekday->text(), QStringLiteral("tiistai"));
    context.setUtTime(QStringLiteral("23:30:00"));
    QTest::mouseClick(w.lbLocal, Qt::LeftButton);
    // 23:30 + 2 h = 25:30, which wraps past midnight to 01:30.
    EXPECT_EQ(w.edLocTime->text(), QStringLiteral("01:30:00"));
}

TEST_F(JupiterWindow, PositionAndPrinting)
{
    // The last two numbers are top and left, in that order, so 2,34 becomes the point (34, 2).
    dir.write(QStringLiteral("settings.ini"), "[OrbistoForm]\r\nfJupiter=0,2,34\r\n");
    TJupiterForm w(&context);
    w.show();
    EXPECT_EQ(w.pos(), QPoint(34, 2));
    w.JupiterMoonsLow(2460325.5, 12.0);
    const QString pdf = dir.file(QStringLiteral("jupiter.pdf"));
    // The dialog's answer has to be laid down before the action is triggered.
    Dialogs::setNextPrint(true, pdf);
    w.findChild<QAction*>(QStringLiteral("Tulosta1"))->trigger();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    w.move(300, 40);
    w.findChild<QAction*>(QStringLiteral("Sulje1"))->trigger();
    EXPECT_FALSE(w.isVisible());
    // Compared with the real position, since the window system may not place the window exactly at
    // (300, 40).
    EXPECT_EQ(orbistoKey("fJupiter"), QStringLiteral("0,%1,%2").arg(w.y()).arg(w.x()));
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
