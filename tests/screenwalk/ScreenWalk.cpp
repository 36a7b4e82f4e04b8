// Opens every window of Tiksuno3, and Mittano through the conversions window,
// on a real X display with a window manager, as a user would from the clock
// window's menu and the windows' own buttons and menus, each twice with a
// close between, and fails when a window's frame is not wholly on the screen.
// scripts/screenwalk gives it a display, a window manager and an empty home.
#include "Walk.h"
#include "XTree.h"

#include "app/Application.h"
#include "clock/ui/MamFace.h"
#include "clock/ui/MamForm.h"
#include "core/AppFolders.h"
#include "core/MessagePort.h"
#include "core/ui/AppIcon.h"
#include "core/ui/QtTranslations.h"
#include "platform/session/SingleInstance.h"
#include "reminders/ui/MessForm.h"
#include "tools/filetools/ui/MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProcess>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
// Controls the walk looked for and did not find.
int g_missing = 0;

void missing(const QString& what, const QString& window)
{
    ++g_missing;
    std::fprintf(stdout, "FAIL no %s in %s\n", qPrintable(what), qPrintable(window));
}

QAction* actionOf(const QString& window, const QString& name)
{
    QWidget* w = TopWindow(window);
    return w ? w->findChild<QAction*>(name) : nullptr;
}

// Does what the user does; a missing control is a failure of the walk, not a crash.
std::function<void()> trigger(const QString& window, const QString& action)
{
    return [window, action] {
        if (QAction* a = actionOf(window, action))
            a->trigger();
        else
            missing(action, window);
    };
}

std::function<void()> click(const QString& window, const QString& button)
{
    return [window, button] {
        QWidget* w = TopWindow(window);
        auto* b = w ? w->findChild<QAbstractButton*>(button) : nullptr;
        if (b)
            b->click();
        else
            missing(button, window);
    };
}

// Every connection goes to a proxy on a closed local port: the walk never
// reaches the network, whatever a window asks for.
void blockNetwork()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
}

void walkTiksuno3(Walk& walk, TiksuApplication& tiksu, const QString& work)
{
    const auto open = &Walk::Open;
    const QString mam = QStringLiteral("MamForm");
    const auto menu = [&](const char* action) { return trigger(mam, QString::fromLatin1(action)); };
    const auto name = [](const char* text) { return QString::fromUtf8(text); };

    walk.run(open(name("clock window"), [] {}, {mam}));
    walk.run(open(name("Muistutuslista"), menu("Muistutuslista1"), {mam}));

    // The reminder editor and what it opens.
    const QString editor = QStringLiteral("Edi3Form");
    walk.run(open(name("Muistutukset"), menu("Muistutukset1"), {editor}).kept());
    walk.run(open(name("Muistutukset > Etsi"), trigger(editor, name("mnFind")), {name("Look1Form")}));
    walk.run(open(name("Muistutukset > Näytä tab"), trigger(editor, name("mnShowTabs")), {name("UniForm")}));
    walk.closeKept();

    walk.run(open(name("Alma"), menu("Alma1"), {name("AlmForm")}));
    walk.run(open(name("Almanakka"), menu("Almanakka1"), {name("AlmanacForm")}));

    const QString rahix = QStringLiteral("ValKeyForm");
    walk.run(open(name("Rahix"), menu("Rahix1"), {rahix}).kept());
    walk.run(open(name("Rahix > Avaa"), trigger(rahix, name("Size1")), {rahix}));
    walk.run(open(name("Rahix > Neuvoja"), trigger(rahix, name("Help1")), {name("AvboutBox")}));
    walk.closeKept();

    const QString textEditor = QStringLiteral("EdiForm");
    walk.run(open(name("Editori"), menu("Editori1"), {textEditor}).kept());
    walk.run(open(name("Editori > Etsi"), trigger(textEditor, name("Search1")), {name("FindDialog1")}));
    walk.run(open(name("Editori > Näytä tab"), trigger(textEditor, name("ShowTab")), {name("MsgForm")}));
    walk.closeKept();

    // The file tools in a folder of their own with one subfolder.
    const QString kansix = QStringLiteral("MainForm");
    QDir(work).mkpath(name("kansix/alikansio"));
    walk.run(open(name("Kansix"),
                  [&] {
                      menu("Kansix1")();
                      if (auto* k = qobject_cast<TMainForm*>(TopWindow(kansix)))
                          k->setFolder(work + name("/kansix"));
                  },
                  {kansix})
                 .kept());
    walk.run(open(name("Kansix > Kopioi"), click(kansix, name("rbCopy")), {name("CopyForm")}));
    walk.run(open(name("Kansix > Korvaa"), click(kansix, name("rbReplace")), {name("Form2")}));
    walk.run(open(name("Kansix > Muutettu"), click(kansix, name("rbModDte")), {name("Form3")}));
    walk.run(open(name("Kansix > alikansiot"),
                  [&] {
                      click(kansix, name("rbFindFnams"))();
                      QWidget* k = TopWindow(kansix);
                      k->findChild<QLineEdit*>(name("edString"))->setText(name("x"));
                      if (auto* all = k->findChild<QCheckBox*>(name("cbAll")); !all->isChecked())
                          all->click();
                      click(kansix, name("btOk"))();
                  },
                  {name("Form1")}));
    walk.closeKept();

    const QString conversions = QStringLiteral("ConvForm");
    walk.run(open(name("Konversiot"), menu("Konversiot1"), {conversions}).kept());
    walk.run(open(name("Konversiot > Mittano"), trigger(conversions, name("Mittano1")), {})
                 .showing(name("Conversion Tester")));
    walk.closeKept();

    // The sky tools: every window Orbisto opens goes beside it.
    const QString orbisto = QStringLiteral("OrbistoForm");
    const QString body = QStringLiteral("PlanetForm");
    walk.run(open(name("Orbisto"), menu("Orbisto1"), {orbisto}).kept());
    for (const char* button : {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"})
        walk.run(open(name("Orbisto > ") + name(button), click(orbisto, name(button)), {body}).beside(orbisto));
    walk.run(open(name("Orbisto > Jupiter"), click(orbisto, name("Jupiter")), {body}).beside(orbisto).kept());
    walk.run(open(name("Taivaankappale > Satelliitit"), click(body, name("btnSatellit")), {name("JupiterForm")})
                 .beside(orbisto));
    walk.closeKept({orbisto});
    walk.run(open(name("Orbisto > Tähdet"), click(orbisto, name("Stars")), {name("StarForm")}).beside(orbisto).kept());
    walk.run(open(name("Tähdet > Tähtiarvot"),
                  [&] {
                      // A star picked in the list first.
                      if (auto* grid = TopWindow(name("StarForm"))->findChild<QTableView*>(name("StringGrid1"))) {
                          const QRect cell = grid->visualRect(grid->model()->index(0, 0));
                          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                      }
                      click(name("StarForm"), name("Values"))();
                  },
                  {body})
                 .beside(orbisto));
    walk.closeKept({orbisto});
    walk.run(
        open(name("Orbisto > Tunnistus"), click(orbisto, name("Identify")), {name("IdentifyForm")}).beside(orbisto));
    walk.run(open(name("Orbisto > Almanakka"), click(orbisto, name("Almanac")), {name("AlmanacForm")}).beside(orbisto));
    walk.run(open(name("Orbisto > Tietoja > Ohjelma"), trigger(orbisto, name("Ohjelma1")), {name("MaboutBox")})
                 .inItsOwnLoop());
    walk.run(open(name("Orbisto > Tietoja > Päivitykset"), trigger(orbisto, name("Paivitykset1")), {name("VerForm")}));
    walk.closeKept();

    const QString copier = QStringLiteral("MeterForm");
    walk.run(open(name("Raderiv3"), menu("Raderiv31"), {copier}).kept());
    walk.run(open(name("Raderiv3 > Tietoja"), trigger(copier, name("About1")), {name("AboutBoxi")}));
    walk.closeKept();

    walk.run(open(name("Munakello"), menu("Munakello1"), {name("EggForm")}));
    walk.run(open(name("Asetukset"), menu("Asetukset1"), {name("SetForm"), name("AlmForm")}));
    walk.run(open(name("Varmuuskopio"), menu("Varmuuskopio1"), {name("BckForm")}));
    walk.run(open(name("Tarkista aika"), menu("Tarkistaaika1"), {name("TimeForm")}));
    walk.run(open(name("Päivitys"), menu("Paivitys1"), {name("VerForm")}));
    walk.run(open(name("Tietoja"), menu("Tietoja1"), {name("AboutBox")}));

    // The clock window's own controls: a picked date and the week label list
    // reminders in the calendar list window.
    TMamForm* clock = tiksu.mamForm();
    walk.run(open(name("päivämäärä"),
                  [clock] {
                      QDateEdit* picker = clock->face().DateTimePicker1;
                      picker->setDate(picker->date().addDays(1));
                  },
                  {name("CalForm")}));
    walk.run(
        open(name("viikko"), [clock] { QTest::mouseClick(clock->face().lbDay, Qt::LeftButton); }, {name("CalForm")}));
    // An alarm's text shows the notification window.
    walk.run(open(name("ilmoitus"), [&tiksu] { tiksu.messForm()->PostNotice(QStringLiteral("Kävely")); },
                  {name("MessForm")}));
}

// Two starts one after the other on the same home, each a process of its
// own as a user's are: the second reads what the first wrote.
int walkTwoStarts(const QString& program)
{
    int status = 0;
    for (const char* start : {"1", "2"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QStringLiteral("--start"), QString::fromLatin1(start)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}

int walkOneStart(QApplication& app, const QString& start)
{
    QApplication::setApplicationName(QStringLiteral("Tiksuno3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tiksuno3"));
    QApplication::setWindowIcon(AppIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtFinnish(app);
    blockNetwork();
    // Message boxes are recorded, not shown: the walk never waits for a click.
    RecordingMessagePort messages;

    const QRect screen = RootGeometry();
    if (screen.isEmpty()) {
        std::fprintf(stderr, "xwininfo cannot read the display\n");
        return 2;
    }
    const QString tag = QStringLiteral("%1x%2-start%3").arg(screen.width()).arg(screen.height()).arg(start);
    QTemporaryDir work;
    Walk walk(screen, tag, qEnvironmentVariable("TIKSU_WALK_SHOTS"));
    {
        const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
        SingleInstance instance(folders.dataFolder);
        if (!instance.claim()) {
            std::fprintf(stderr, "another Tiksuno3 runs on this data folder\n");
            return 2;
        }
        TiksuApplication tiksu(instance);
        tiksu.start();
        walkTiksuno3(walk, tiksu, work.path());
        walk.closeKept();
        // As the user ends the program: the clock window's close writes the settings.
        tiksu.mamForm()->close();
    }
    for (const MessageRequest& r : messages.requests())
        std::fprintf(stdout, "message: %s\n", qPrintable(r.text));
    const int failures = walk.failures() + g_missing;
    std::fprintf(stdout, "%s: %d failure(s)\n", qPrintable(tag), failures);
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--start"))
        return walkOneStart(app, args[2]);
    if (args.size() == 1)
        return walkTwoStarts(QApplication::applicationFilePath());
    std::fprintf(stderr, "usage: screen_walk [--start N]\n");
    return 2;
}
