#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Qt's own texts (file dialogs, edit menus, standard buttons) in Finnish,
// whatever the environment's locale: the rest of the program speaks Finnish
// too. A missing translation file leaves those texts in English and is no
// reason to stop.

// Installs "qtbase_fi" from `folder` (empty: Qt's translations folder) on
// `app`, which owns it; null when it could not be loaded.
QTranslator* InstallQtFinnish(QCoreApplication& app, const QString& folder = {});

// Qt's translations folder.
QString QtTranslationsFolder();
