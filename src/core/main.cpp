#include "astro/PlanetForm.h"
#include "core/AppFolders.h"
#include "core/AppIcon.h"
#include "core/Dialogs.h"
#include "core/SingleInstance.h"
#include "reminders/Alarm.h"
#include "reminders/CalForm.h"
#include "reminders/Edi3Form.h"
#include "reminders/MamForm.h"
#include "reminders/MessForm.h"
#include "reminders/UniForm.h"
#include "sky/OrbistoForm.h"
#include "sky/SetForm.h"
#include "sky/SkyLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>

namespace {
void showWindow(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksuno3"));
    QApplication::setWindowIcon(AppIcon());
    // Hiding the clock into the tray must not end the program; its close does.
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installMessageBoxes();

    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    SingleInstance instance(folders.dataFolder);
    if (!instance.claim())
        return 0;

    // The permanent windows, in their start-up order.
    TMamForm mamForm;
    QObject::connect(&instance, &SingleInstance::showRequested, &mamForm, &TMamForm::trayLeftClick);
    MessForm();
    UniForm();
    CalForm();
    TEdi3Form edi3Form;
    edi3Form.setScratchWindow(UniForm());
    TOrbistoForm orbistoForm;
    orbistoForm.createAboutBox();
    QPointer<TSetForm> setForm = new TSetForm(&orbistoForm);
    TPlanetForm planetForm(&orbistoForm);

    SetSkyNoticeSink([](const QString& text) { PostNotice(text); });
    ClockWindowLink link;
    link.expandedHeight = [&mamForm] { return mamForm.openHeight(); };
    link.setExpandedHeight = [&mamForm](int h) { mamForm.setOpenHeight(h); };
    link.setUtc = [&mamForm](bool utc) { mamForm.setUtcMode(utc); };
    link.setScrollBars = [&mamForm](bool memo, bool calendar) { mamForm.setScrollBarOptions(memo, calendar); };
    SetClockWindowLink(link);
    mamForm.setPlaceSource([&orbistoForm] { return orbistoForm.place(); },
                           [&orbistoForm] { return orbistoForm.chBChr && orbistoForm.chBChr->isChecked(); });

    TEdi3Form::Hooks editorHooks;
    editorHooks.postNotice = [](const QString& text) { PostNotice(text); };
    editorHooks.showTestNotice = [](const QString& message) { PostNotice(message); };
    editorHooks.playSound = [](const QString& file, int count) {
        TAlarm::Start(file, QString::number(count), MessForm()->visibleFlag());
    };
    editorHooks.openReadMe = [&mamForm] { mamForm.openReadMe(); };
    edi3Form.setHooks(editorHooks);
    edi3Form.setListLineWidth(mamForm.settings().listLineWidth);
    edi3Form.setListLineLimit(mamForm.settings().listLineLimit);
    QObject::connect(&edi3Form, &TEdi3Form::listLineWidthChanged, &mamForm, &TMamForm::setListLineWidth);
    QObject::connect(&edi3Form, &TEdi3Form::listLineLimitChanged, &mamForm, &TMamForm::setListLineLimit);
    mamForm.setMenuHandler(QStringLiteral("Muistutukset1"), [&edi3Form] {
        if (MessForm()->isVisible())
            MessForm()->hide();
        edi3Form.showEditor();
    });

    mamForm.setMenuHandler(QStringLiteral("Orbisto1"), [&orbistoForm] { showWindow(&orbistoForm); });
    mamForm.setMenuHandler(QStringLiteral("Asetukset1"), [&orbistoForm, &setForm] {
        if (!setForm)
            setForm = new TSetForm(&orbistoForm);
        showWindow(setForm);
    });

    mamForm.show();
    const int result = app.exec();
    delete setForm;
    return result;
}
