#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* InstallQtFinnish(QCoreApplication& app, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    // qtbase_fi holds the widgets' and dialogs' texts; qt_fi only names the
    // module catalogues.
    if (!translator->load(QStringLiteral("qtbase_fi"), folder.isEmpty() ? QtTranslationsFolder() : folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
