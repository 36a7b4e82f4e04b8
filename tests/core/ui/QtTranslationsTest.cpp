/*
 * Checks that Qt's own widget texts turn Finnish once the translator is installed, and stay
 * English when the folder given holds no translation. Both tests install into the shared qApp, so
 * the result sits in a guard that undoes it at scope end. The button boxes and line edits are made
 * after the install and their texts are compared without mnemonic marks.
 */
#include "core/ui/QtTranslations.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <memory>

using testsupport::TempDir;

namespace {

// Removes the translator again, so that the other tests see Qt's own texts.
struct Installed {
    QTranslator* translator = nullptr;
    ~Installed()
    {
        // A null translator means nothing was installed, so there is nothing to take out.
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QStringList menuTexts(QLineEdit& edit)
{
    // The caller owns the menu this call creates.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Separators are skipped. From "&Copy\tCtrl+C" the part before the tab drops the shortcut,
    // then the ampersand goes, leaving "Copy".
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return texts;
}

TEST(QtTranslations, QtsOwnTextsComeOutInFinnish)
{
    Installed finnish{InstallQtFinnish(*qApp)};
    ASSERT_TRUE(finnish.translator) << qPrintable(QtTranslationsFolder());

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Peru"));

    QLineEdit edit(QStringLiteral("teksti"));
    const QStringList texts = menuTexts(edit);
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopioi"))) << qPrintable(texts.join(QLatin1Char('|')));
    EXPECT_FALSE(texts.contains(QStringLiteral("Copy")));
}

TEST(QtTranslations, AMissingFileLeavesQtsTextsAndTheProgramGoesOn)
{
    TempDir empty;
    Installed none{InstallQtFinnish(*qApp, empty.path())};
    EXPECT_FALSE(none.translator);

    QLineEdit edit(QStringLiteral("teksti"));
    EXPECT_TRUE(menuTexts(edit).contains(QStringLiteral("Copy")));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}

} // namespace
