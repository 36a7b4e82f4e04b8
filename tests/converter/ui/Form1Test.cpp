#include "converter/ui/Form1.h"

#include "converter/EuroConversions.h"
#include "converter/ui/UpDown.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// The program's window on the program's registry, the euro family included.
class Form1Test : public ::testing::Test {
protected:
    Form1Test() { AcquireEuroFamily(); }
    ~Form1Test() override { ReleaseEuroFamily(); }

    void SetUp() override
    {
        form = std::make_unique<TForm1>(ProgramRegistry());
        form->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        form->show();
    }

    QStringList items(const QListWidget* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QStringList tabs() const
    {
        QStringList texts;
        for (int i = 0; i < form->ConvFamilies->count(); ++i)
            texts << form->ConvFamilies->tabText(i);
        return texts;
    }
    void chooseTab(const QString& family) const { form->ConvFamilies->setCurrentIndex(tabs().indexOf(family)); }
    void chooseType(const QString& type) const
    {
        const QList<QListWidgetItem*> found = form->ConvTypes->findItems(type, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << type.toStdString();
        // As a click: the row becomes current.
        form->ConvTypes->scrollToItem(found.front());
        QTest::mouseClick(form->ConvTypes->viewport(), Qt::LeftButton, {},
                          form->ConvTypes->visualItemRect(found.front()).center());
        ASSERT_EQ(form->ConvTypes->currentItem(), found.front());
    }
    QStringList results() const { return items(form->ConvResults); }

    std::unique_ptr<TForm1> form;
};

TEST_F(Form1Test, ShowsSortedFamiliesAndTypesWithTheFirstChosen)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Conversion Tester"));
    EXPECT_EQ(tabs(), QStringList({QStringLiteral("Area"), QStringLiteral("Distance"), QStringLiteral("Euro"),
                                   QStringLiteral("Mass"), QStringLiteral("Temperature"), QStringLiteral("Time"),
                                   QStringLiteral("Volume")}));
    EXPECT_EQ(form->ConvFamilies->currentIndex(), 0);
    EXPECT_EQ(form->ConvValue->text(), QStringLiteral("1"));
    EXPECT_EQ(form->ConvValueIncDec->position(), 1);
    // The status bar's one panel, 50 wide and empty.
    EXPECT_EQ(form->StatusPanel->width(), 50);
    EXPECT_EQ(form->StatusPanel->text(), QString());

    for (const QString& family : tabs()) {
        chooseTab(family);
        const QStringList types = items(form->ConvTypes);
        ASSERT_FALSE(types.isEmpty()) << family.toStdString();
        for (int i = 1; i < types.size(); ++i)
            EXPECT_LT(QString::compare(types[i - 1], types[i], Qt::CaseInsensitive), 0) << types[i].toStdString();
        EXPECT_EQ(form->ConvTypes->currentRow(), 0) << family.toStdString();
        // One line per type, the base type's own value among them.
        ASSERT_EQ(results().size(), types.size()) << family.toStdString();
        EXPECT_EQ(results()[0], QStringLiteral("1.00 ") + types[0]) << family.toStdString();
    }
    chooseTab(QStringLiteral("Temperature"));
    EXPECT_EQ(items(form->ConvTypes),
              QStringList({QStringLiteral("Celsius"), QStringLiteral("Fahrenheit"), QStringLiteral("Kelvin"),
                           QStringLiteral("Rankine"), QStringLiteral("Reaumur")}));
    EXPECT_EQ(results(), QStringList({QStringLiteral("1.00 Celsius"), QStringLiteral("33.80 Fahrenheit"),
                                      QStringLiteral("274.15 Kelvin"), QStringLiteral("493.47 Rankine"),
                                      QStringLiteral("0.80 Reaumur")}));
}

TEST_F(Form1Test, EuroRowsForAChosenBaseAndValue)
{
    chooseTab(QStringLiteral("Euro"));
    const struct {
        const char16_t* base;
        const char16_t* value;
        std::initializer_list<const char16_t*> lines;
    } cases[] = {
        {u"EUEuro",
         u"1",
         {u"40.00 BelgianFrancs", u"40.34 LuxembourgFrancs", u"1.96 GermanMarks", u"6.00 FinnishMarks",
          u"0.88 USDollars", u"98.04 JapaneseYens", u"1,936.00 ItalianLire"}},
        {u"GermanMarks", u"100", {u"335.39 FrenchFrancs", u"51.13 EUEuro", u"100.00 GermanMarks"}},
        {u"USDollars", u"1", {u"0.69 BritishPounds"}},
        {u"FinnishMarks", u"1,000,000", {u"168,187.93 EUEuro", u"325,657,236.00 ItalianLire"}},
        {u"EUEuro", u"-1", {u"-5.00 FinnishMarks", u"-1,935.00 ItalianLire", u"-0.87 USDollars"}},
        {u"EUEuro", u"abc", {u"0.00 FinnishMarks", u"0.00 JapaneseYens"}},
    };
    for (const auto& c : cases) {
        chooseType(text(c.base));
        form->ConvValue->setText(text(c.value));
        ASSERT_EQ(results().size(), 16);
        for (const char16_t* line : c.lines)
            EXPECT_TRUE(results().contains(text(line)))
                << text(line).toStdString() << " not in " << results().join(QStringLiteral(" | ")).toStdString();
    }
    // "abc" is 0 in every currency.
    for (const QString& line : results())
        EXPECT_TRUE(line.startsWith(QStringLiteral("0.00 "))) << line.toStdString();
}

TEST_F(Form1Test, ResultsFollowTheWindowsNumberFormat)
{
    form->setLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    chooseTab(QStringLiteral("Euro"));
    chooseType(QStringLiteral("EUEuro"));
    form->ConvValue->setText(QStringLiteral("1000,5"));
    const QString nbsp(QChar(0x00A0));
    EXPECT_TRUE(results().contains(QStringLiteral("1") + nbsp + QStringLiteral("000,50 EUEuro")))
        << results().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(results().contains(QStringLiteral("1") + nbsp + QStringLiteral("937") + nbsp +
                                   QStringLiteral("238,00 ItalianLire")));
}

// Typed with a decimal comma or point, whichever the window's number format uses.
TEST_F(Form1Test, TheValueBoxTakesADecimalCommaOrPoint)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        QLocale locale;
        const char16_t* value;
        QString line;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), u"1,5", QStringLiteral("1,500.00 Meters")},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"1.5", QStringLiteral("1,500.00 Meters")},
        {QLocale(QLocale::Finnish, QLocale::Finland), u"1,5",
         QStringLiteral("1") + nbsp + QStringLiteral("500,00 Meters")},
        {QLocale(QLocale::Finnish, QLocale::Finland), u"1.5",
         QStringLiteral("1") + nbsp + QStringLiteral("500,00 Meters")},
    };
    chooseTab(QStringLiteral("Distance"));
    chooseType(QStringLiteral("Kilometers"));
    for (const auto& c : cases) {
        form->setLocale(c.locale);
        form->ConvValue->clear();
        QTest::keyClicks(form->ConvValue, text(c.value));
        EXPECT_TRUE(results().contains(c.line))
            << c.line.toStdString() << " not in " << results().join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(Form1Test, AnAmountTooLargeToShowSaysSoOnItsLine)
{
    chooseTab(QStringLiteral("Distance"));
    chooseType(QStringLiteral("LightYears"));
    form->ConvValue->setText(QStringLiteral("1"));
    EXPECT_TRUE(results().contains(QStringLiteral("9,460,730,472,580,800.00 Meters")));
    EXPECT_TRUE(results().contains(QStringLiteral("Liian iso luku Millimeters")));
    // No line longer than the largest amount with its name.
    for (const QString& line : results())
        EXPECT_LE(line.size(), 48) << line.toStdString();
    EXPECT_EQ(results().size(), form->ConvTypes->count());
}

TEST_F(Form1Test, NoBaseTypeAndAFailingConversion)
{
    chooseTab(QStringLiteral("Time"));
    form->ConvTypes->setCurrentRow(-1);
    EXPECT_EQ(results(), QStringList{QStringLiteral("No base type")});

    chooseType(QStringLiteral("Millennia"));
    form->ConvValue->setText(QStringLiteral("1e295"));
    ASSERT_FALSE(results().isEmpty());
    EXPECT_TRUE(results().first().endsWith(QStringLiteral(" Centuries")));
    // Milliseconds overflow: the lines before them stay, then the message.
    EXPECT_EQ(results().last(), QStringLiteral("Cannot parse value"));
    EXPECT_EQ(results().size(), items(form->ConvTypes).indexOf(QStringLiteral("MilliSeconds")) + 1);
}

TEST_F(Form1Test, UpDownStepsTheValueWithinItsLimits)
{
    chooseTab(QStringLiteral("Distance"));
    chooseType(QStringLiteral("Kilometers"));
    QToolButton* up = form->ConvValueIncDec->upButton();
    QToolButton* down = form->ConvValueIncDec->downButton();

    const struct {
        const char16_t* typed; // nullptr: the box as the last step left it
        QToolButton* button;
        int clicks;
        const char16_t* box;
    } cases[] = {
        {nullptr, up, 1, u"2"},       {nullptr, down, 3, u"-1"},       {u"1500", up, 1, u"1501"},
        {u"31999", up, 5, u"32000"},  {u"-31999", down, 2, u"-32000"}, {u"2.5", up, 1, u"-31999"},
        {u"abc", down, 1, u"-32000"}, {u"1,234", up, 1, u"-31999"},
    };
    for (const auto& c : cases) {
        if (c.typed)
            form->ConvValue->setText(text(c.typed));
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(form->ConvValue->text(), text(c.box)) << (c.typed ? text(c.typed).toStdString() : "");
    }
    // Each step recomputes: 1500 km after stepping down from 1501, with no thousands separator in the box.
    form->ConvValue->setText(QStringLiteral("1501"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(form->ConvValue->text(), QStringLiteral("1500"));
    EXPECT_TRUE(results().contains(QStringLiteral("1,500,000.00 Meters")))
        << results().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Form1Test, ShowingAgainRebuildsTheTabs)
{
    chooseTab(QStringLiteral("Volume"));
    form->hide();
    UnitRegistry& registry = ProgramRegistry();
    const FamilyId added = registry.registerFamily("Angle");
    registry.registerType(added, "Turns", 1.0);
    form->show();
    EXPECT_EQ(tabs().first(), QStringLiteral("Angle"));
    EXPECT_EQ(form->ConvFamilies->currentIndex(), 0);
    EXPECT_EQ(results(), QStringList{QStringLiteral("1.00 Turns")});
    registry.unregisterFamily(added);
}

} // namespace
