/*
 * Drives the file tools window and its helper windows the way a user would and checks the
 * controls, the files on disk, the settings and the printed pages. The fixture moves the home
 * folder, the settings folders and the trash into temporary folders, then builds the output and
 * replace windows that the main window is given. A typical test writes files, opens the window,
 * picks an operation and presses OK. Since listing and running go on in the event loop, the
 * helpers wait for both before anything is compared. Questions are answered in advance through the
 * message port, and notices are gathered from a signal.
 */
#include "tools/filetools/ui/CopyForm.h"
#include "tools/filetools/ui/FolderViews.h"
#include "tools/filetools/ui/Form1.h"
#include "tools/filetools/ui/Form2.h"
#include "tools/filetools/ui/MainForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Form3.h"
#include "core/ui/MsgForm.h"
#include "support/TestSupport.h"
#include "tools/filetools/FileListPrint.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/KansixSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

QString clean(const QString& path) { return QDir::cleanPath(path); }

// The file tools window over a temporary tree, with its own settings
// folders, home and desktop trash.
class KansixForm : public ::testing::Test {
protected:
    // The environment and the folders are redirected before a window is built, because the windows
    // read their stored places while they are constructed. XDG_DATA_HOME also decides where the
    // desktop's trash lies, which is how the delete test finds its files under share/Trash.
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.file(u"share"_s).toUtf8());
        FolderSet folders;
        folders.dataFolder = home.file(u"data/"_s);
        folders.documentsFolder = home.file(u"docs/"_s);
        folders.kansixFolder = home.file(u"kansix/"_s);
        QDir().mkpath(folders.dataFolder);
        SetFolders(folders);
        output = std::make_unique<TForm3>();
        replace = std::make_unique<TForm2>();
    }
    void TearDown() override
    {
        // The main window goes first, as it was given plain pointers to the other two and must not
        // outlive them.
        form.reset();
        replace.reset();
        output.reset();
        // Clears the folder paths so that nothing run later writes into this test's temporary
        // folders.
        SetFolders(FolderSet{});
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    // Opens the window on the work folder (unless settings say otherwise).
    TMainForm& open(bool onWork = true)
    {
        form = std::make_unique<TMainForm>(output.get(), replace.get());
        // Connected before the folder is set and the window shown, so notices from those steps are
        // caught too.
        QObject::connect(form.get(), &TMainForm::noticeShown, [this](const QString& t) { notices << t; });
        if (onWork)
            form->setFolder(work.path());
        form->show();
        waitForList();
        return *form;
    }
    void waitForList() const
    {
        // The file system model reads folders in the background and delivers rows through the
        // event loop, so the rows cannot be counted straight after a folder or mask change.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->views()->loaded(); }, 5000));
        // The model sorts its rows after it has read them.
        QTest::qWait(20);
    }
    template <class T> T* child(const char* name) const
    {
        // Finds the control by its object name, so renaming one in the form breaks the tests here.
        // A missing one is reported by name before the null pointer goes back to the caller.
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton* button(const char* name) const { return child<QRadioButton>(name); }
    QComboBox* masks() const { return child<QComboBox>("cbxLbls"); }
    // Presses "&OK" and waits for the run to end.
    void runOk() const
    {
        child<QPushButton>("btOk")->click();
        // The click returns while the run is still going, so the event loop has to turn until it
        // ends. Any answer to a question must be set before this helper is called, as the question
        // comes up during the run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->running(); }, 10000));
        waitForList();
    }
    // The names the list shows, in its order.
    QStringList shownNames() const
    {
        // Reads the model below the list's root, so names scrolled out of sight count too and
        // names filtered out do not. The rows must have been loaded first.
        auto* model = qobject_cast<QFileSystemModel*>(form->views()->list()->model());
        const QModelIndex root = form->views()->list()->rootIndex();
        QStringList names;
        for (int r = 0; r < model->rowCount(root); ++r)
            names << model->fileName(model->index(r, 0, root));
        return names;
    }
    QModelIndex listIndex(const QString& name) const
    {
        auto* model = qobject_cast<QFileSystemModel*>(form->views()->list()->model());
        // Looks the file up by its full path instead of by row, which keeps it right whatever the
        // sort order or filter is.
        return model->index(form->views()->folder() + u"/"_s + name);
    }
    void clickFile(const QString& name) const
    {
        QListView* list = form->views()->list();
        // Item views take their mouse events on the viewport, and visualRect is given in the
        // viewport's coordinates. The window must be shown and the list loaded, or the rectangle
        // would not lie on the file.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(listIndex(name)).center());
    }
    QString shownMessage() const
    {
        auto* msg = form->findChild<TMsgForm*>();
        return msg ? msg->text() : QString();
    }
    IniFile kansixSettings() const { return IniFile(home.file(u"kansix/settings.ini"_s)); }

    TempDir home;
    TempDir work;
    // Stands in for the user at message boxes: it hands out the answer set beforehand and records
    // the texts. They pile up until cleared, so a test can also see that an earlier run asked
    // nothing.
    RecordingMessagePort messages;
    std::unique_ptr<TForm3> output;
    std::unique_ptr<TForm2> replace;
    std::unique_ptr<TMainForm> form;
    // Collects over the whole test, so a test with several runs clears it before the one whose
    // notices it checks.
    QStringList notices;

private:
    QByteArray m_oldHome, m_oldData;
};

TEST_F(KansixForm, OpensWithItsControlsAndItsStoredPlace)
{
    work.write(u"a.txt"_s, "a");
    work.write(u"b.txt"_s, QByteArray(1500, 'b'));
    work.write(u"c.bat"_s, "c");
    work.write(u"sub/d.txt"_s, "d");
    home.write(u"kansix/settings.ini"_s, "[MainForm]\r\nfFiles=30,40,500,600\r\nDrive=/\r\nDirectory=" +
                                             work.path().toUtf8() + "\r\nLbls=*.txt\r\n");
    TMainForm& f = open(false);
    EXPECT_EQ(f.windowTitle(), u"Kansix"_s);
    // Stored as top, left, height, width: 30,40,500,600 puts the window at x 40, y 30.
    EXPECT_EQ(f.pos(), QPoint(40, 30));
    EXPECT_NE(f.size(), QSize(600, 500)); // only the place is taken
    EXPECT_EQ(f.folder(), clean(work.path()));
    EXPECT_EQ(masks()->currentText(), u"*.txt"_s);
    EXPECT_EQ(shownNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // Only the files that pass the mask are counted: a.txt with 1 byte and b.txt with 1500 make
    // 1501 bytes, shown as 1. The bat file and the subfolder stay out.
    EXPECT_EQ(child<QLabel>("lbFiles")->text(), u"2 tiedostoa  (1 Kt)"_s);
    QStringList list;
    for (int i = 0; i < masks()->count(); ++i)
        list << masks()->itemText(i);
    // The stored mask is shown without being added, so the box still offers exactly the fixed list
    // in its order.
    EXPECT_EQ(list, KansixMaskList());
    EXPECT_EQ(masks()->maxVisibleItems(), 14);

    struct Button {
        const char* name;
        QString caption;
        QString hint;
    };
    const Button buttons[] = {
        {"rbFind", u"Etsi tiedostoista"_s, u"Merkkijono tekstitiedostoista"_s},
        {"rbFindFnams", u"Etsi tiedostonimistä"_s, u"Merkkijono tiedostonimistä"_s},
        {"rbReplace", u"Korvaa merkkijono tiedostoissa"_s, u"Tekstitiedostoissa"_s},
        {"rbRepFilStr", u"Korvaa merkit tiedostonimissä"_s, u"Merkkijono "_s},
        {"rbLower", u"Tiedostonimet pikkukirjaimilla"_s, QString()},
        {"rbFirstUp", u"Alkukirjain isoksi"_s, u"Tiedostonimien"_s},
        {"rbModDte", u"Muutettu tietyn päivän jälkeen"_s, u"Tiedostot, jotka muutettu"_s},
        {"rbCopy", u"Kopioi tiedostot muualle"_s, u"Johonkin toiseen hakemistoon"_s},
        {"rbDelete", u"Poista tietyt tiedostot"_s, QString()},
        {"rbPrint", u"Tulosta hakemiston tiedostot"_s, QString()},
        {"rbLines", u"Tiedostorivi järjestysnumerolla"_s, u"Millainen rivi on annetulla numerolla"_s},
        {"rbNumbers", u"Tietyn rivin järjestysnumero"_s, u"Rivillä olevan merkkijonon perusteella"_s},
    };
    // Children come back in the order they were added to the box, so comparing by index checks the
    // order of the buttons as well. The count is asserted first because the index also runs over
    // the table above.
    const QList<QRadioButton*> inBox = child<QGroupBox>("gbOperations")->findChildren<QRadioButton*>();
    ASSERT_EQ(inBox.size(), 12);
    for (qsizetype i = 0; i < inBox.size(); ++i) {
        EXPECT_EQ(inBox[i]->objectName(), QString::fromLatin1(buttons[i].name));
        EXPECT_EQ(inBox[i]->text(), buttons[i].caption);
        EXPECT_EQ(inBox[i]->toolTip(), buttons[i].hint);
    }
    EXPECT_TRUE(button("rbFind")->isChecked());
    EXPECT_EQ(child<QGroupBox>("gbOperations")->title(), u"Toiminnot"_s);
    EXPECT_EQ(child<QGroupBox>("gbOperations")->toolTip(), u"Alihakemistot mahdollisia ensi ryhmässä"_s);
    EXPECT_EQ(child<QListView>("FileList")->toolTip(),
              u"Select files with shift and ctrl, double click to edit name"_s);
    auto* picker = child<QDateTimeEdit>("DTPicker1");
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(1999, 12, 2), QTime(16, 36, 33)));
    EXPECT_EQ(picker->toolTip(), u"Napsauta kalenteri auki"_s);
    EXPECT_TRUE(picker->isHidden());
    for (const char* b : {"btClose", "btCancel", "btAll", "btOk"})
        EXPECT_NE(form->findChild<QPushButton*>(QString::fromLatin1(b)), nullptr) << b;
    EXPECT_EQ(child<QCheckBox>("cbAll")->text(), u"Alikansiot myös"_s);
    ASSERT_NE(f.copyForm(), nullptr);
    EXPECT_EQ(f.copyForm()->windowTitle(), u"Kopioi hakemistoon"_s);

    // Closing stores the folder, the mask, the drive and the window's place.
    f.setFolder(work.file(u"sub"_s));
    masks()->setCurrentText(u"*.bat"_s);
    f.move(50, 60);
    f.close();
    const IniFile ini = kansixSettings();
    EXPECT_EQ(ini.readString(u"MainForm"_s, u"Directory"_s, {}), clean(work.file(u"sub"_s)));
    EXPECT_EQ(ini.readString(u"MainForm"_s, u"Lbls"_s, {}), u"*.bat"_s);
    EXPECT_EQ(ini.readString(u"MainForm"_s, u"Drive"_s, {}), VolumeOf(work.path()));
    // The expected text is built from the window's own position, not from the 50 and 60 asked for,
    // because the desktop may place a window slightly elsewhere. Note that y comes before x and
    // height before width.
    EXPECT_EQ(ini.readString(u"MainForm"_s, u"fFiles"_s, {}),
              u"%1,%2,%3,%4"_s.arg(f.y()).arg(f.x()).arg(f.height()).arg(f.width()));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(KansixForm, OperationButtonsArrangeTheirInputs)
{
    TMainForm& f = open();
    // Kept means the output window stays open with its old line. Hidden closes it but leaves the
    // line inside, and Emptied leaves it open with no lines.
    enum Output { Kept, Hidden, Emptied };
    struct Case {
        const char* button;
        bool search;
        QString label;
        bool replaceShown;
        bool caseShown;
        bool copyShown;
        bool date;
        Output output;
        bool subfoldersKept;
    };
    // The last column is about the tick only. Copy and delete remove it at once, while rbLines and
    // rbNumbers leave an existing tick alone, although the next test shows that they refuse a new
    // one. The print button is not in the table, as its click goes straight to printing.
    const Case cases[] = {
        {"rbFind", true, u"Etsi merkkijono"_s, false, false, false, false, Kept, true},
        {"rbFindFnams", true, u"Etsi merkkijono"_s, false, false, false, false, Kept, true},
        {"rbReplace", false, {}, true, true, false, false, Hidden, true},
        {"rbRepFilStr", false, {}, true, false, false, false, Hidden, true},
        {"rbLower", false, {}, false, false, false, false, Hidden, true},
        {"rbFirstUp", false, {}, false, false, false, false, Hidden, true},
        {"rbModDte", false, {}, false, false, false, true, Emptied, true},
        {"rbCopy", false, {}, false, false, true, false, Hidden, false},
        {"rbDelete", false, {}, false, false, false, false, Hidden, false},
        {"rbLines", true, u"Rivinumero"_s, false, false, false, false, Kept, true},
        {"rbNumbers", true, u"Etsi merkkijono"_s, false, false, false, false, Kept, true},
    };
    auto* cbAll = child<QCheckBox>("cbAll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts with an open window holding a single line. The check for exactly one
        // line further down depends on showOutput dropping what the previous case left.
        output->showOutput();
        output->addLine(u"edellinen"_s);
        // Unlike click(), setChecked() sends no clicked signal, so the tick holds even while the
        // previous case's operation refuses subfolders. The rbLines case relies on this, as it
        // follows rbDelete and expects the tick to be there.
        cbAll->setChecked(true);
        button(c.button)->click();
        EXPECT_TRUE(button(c.button)->isChecked());
        EXPECT_EQ(child<QLineEdit>("edString")->isVisible(), c.search);
        EXPECT_EQ(child<QLabel>("lbSearchStr")->isVisible(), c.search);
        if (c.search) {
            EXPECT_EQ(child<QLabel>("lbSearchStr")->text(), c.label);
        }
        EXPECT_EQ(replace->isVisible(), c.replaceShown);
        if (c.replaceShown) {
            EXPECT_EQ(replace->caseBoxShown(), c.caseShown);
        }
        EXPECT_EQ(f.copyForm()->isVisible(), c.copyShown);
        EXPECT_EQ(child<QDateTimeEdit>("DTPicker1")->isVisible(), c.date);
        EXPECT_EQ(child<QLabel>("lbDate")->isVisible(), c.date);
        EXPECT_EQ(output->isVisible(), c.output != Hidden);
        EXPECT_EQ(output->lines(), c.output == Emptied ? QStringList() : QStringList{u"edellinen"_s});
        EXPECT_EQ(cbAll->isChecked(), c.subfoldersKept);
        // The chosen button is white, the others the colour of buttons.
        for (QRadioButton* rb : child<QGroupBox>("gbOperations")->findChildren<QRadioButton*>())
            EXPECT_EQ(rb->palette().color(rb->backgroundRole()),
                      rb == button(c.button) ? QColor(Qt::white) : f.palette().color(QPalette::Button))
                << rb->objectName().toStdString();
    }
}

TEST_F(KansixForm, SubfoldersOnlyWhereTheOperationAllowsThem)
{
    TMainForm& f = open();
    auto* cbAll = child<QCheckBox>("cbAll");
    auto* btAll = child<QPushButton>("btAll");
    for (const char* b : {"rbCopy", "rbDelete", "rbLines", "rbNumbers"}) {
        SCOPED_TRACE(b);
        notices.clear();
        button(b)->click();
        // The click sets the tick and the window takes it away again, telling why both as a notice
        // and in a message window. The select-all button stays visible because the box ends up
        // unticked.
        cbAll->click();
        EXPECT_FALSE(cbAll->isChecked());
        EXPECT_TRUE(btAll->isVisible());
        EXPECT_EQ(notices, QStringList{u"Ei alikansioita"_s});
        EXPECT_EQ(shownMessage(), u"Ei alikansioita"_s);
    }
    notices.clear();
    // Find allows subfolders, so the same click now holds. Selecting files by hand makes no sense
    // across folders, and the select-all button is hidden until the tick is removed.
    button("rbFind")->click();
    cbAll->click();
    EXPECT_TRUE(cbAll->isChecked());
    EXPECT_FALSE(btAll->isVisible());
    cbAll->click();
    EXPECT_FALSE(cbAll->isChecked());
    EXPECT_TRUE(btAll->isVisible());
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(f.running());
}

TEST_F(KansixForm, MaskBoxSelectionAndSelectAll)
{
    for (const QString& n : {u"a.txt"_s, u"b.txt"_s, u"c.bat"_s, u"d"_s})
        work.write(n, "x");
    TMainForm& f = open();
    EXPECT_EQ(shownNames(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.bat"_s, u"d"_s}));
    // An empty mask box means that the selected files are worked on, not the ones a mask matches.
    // The list's filter is a separate matter and still shows all four files.
    clickFile(u"b.txt"_s);
    // A click chooses by selection: the mask box is emptied, the list keeps its filter.
    EXPECT_EQ(masks()->currentText(), QString());
    EXPECT_EQ(f.views()->selectedNames(), QStringList{u"b.txt"_s});
    EXPECT_EQ(shownNames().size(), 4);

    // Choosing a mask filters the list and leaves the selection behind.
    masks()->setCurrentIndex(masks()->findText(u"*.txt"_s));
    waitForList();
    EXPECT_EQ(shownNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_TRUE(f.views()->selectedNames().isEmpty());
    EXPECT_EQ(child<QLabel>("lbFiles")->text(), u"2 tiedostoa  (0 Kt)"_s);

    // The mask had narrowed the list to two files, so this button has to widen it to all four
    // before it selects them.
    child<QPushButton>("btAll")->click();
    waitForList();
    EXPECT_EQ(shownNames().size(), 4);
    QStringList selected = f.views()->selectedNames();
    // The order of a selection depends on how it was made, so the names are sorted before
    // comparing.
    selected.sort();
    EXPECT_EQ(selected, (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.bat"_s, u"d"_s}));
    EXPECT_EQ(child<QLabel>("lbFiles")->text(), u"4 tiedostoa  (0 Kt)"_s);

    // A double click puts the file's name into the search box.
    QListView* list = f.views()->list();
    const QPoint at = list->visualRect(listIndex(u"c.bat"_s)).center();
    // A real double click starts with a plain click, so one is sent first to the same spot.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(child<QLineEdit>("edString")->text(), u"c.bat"_s);
}

TEST_F(KansixForm, RunsOverTheListedFilesByMaskOrBySelection)
{
    // The same letter is stored in both ways: as the single bytes E4 and C4 in a.bat and b.b, and
    // as a pair of UTF-8 bytes in d.txt. Searching for ÄITI must find all three, and the file c
    // has no match.
    work.write(u"a.bat"_s, "echo \xe4iti\r\n");
    work.write(u"b.b"_s, "\xc4iti\n");
    work.write(u"c"_s, "muuta");
    work.write(u"d.txt"_s, "\xc3\x84iti ja is\xc3\xa4\nmuu");
    work.write(u"mY fILE.TXT"_s, "x");
    TMainForm& f = open();

    // Search in the files under "*.*": Windows-1252 and UTF-8 alike, case-blind.
    child<QLineEdit>("edString")->setText(u"ÄITI"_s);
    runOk();
    // Each matching line is followed by the name of its file, and the total comes last. The lines
    // are shown decoded, whatever encoding the file has.
    EXPECT_EQ(output->lines(), (QStringList{u"echo äiti"_s, u"  (a.bat)"_s, u"Äiti"_s, u"  (b.b)"_s, u"Äiti ja isä"_s,
                                            u"  (d.txt)"_s, u"3 riviä löytynyt"_s}));
    EXPECT_TRUE(output->isVisible());

    // Capitalise the file chosen by a click, after a yes.
    clickFile(u"mY fILE.TXT"_s);
    button("rbFirstUp")->click();
    messages.setNextAnswer(MsgAnswer::Yes);
    notices.clear();
    runOk();
    // The texts have not been cleared since the test began, so a single entry also shows that the
    // search before it asked nothing.
    EXPECT_EQ(messages.texts(), QStringList{u"Muuta valittujen tiedostojen nimi?"_s});
    EXPECT_EQ(notices, QStringList{u"Tehtävä suoritettu"_s});
    EXPECT_TRUE(work.exists(u"My file.txt"_s));
    EXPECT_FALSE(work.exists(u"mY fILE.TXT"_s));
    EXPECT_TRUE(work.exists(u"b.b"_s));                   // not chosen: left as it was
    EXPECT_TRUE(shownNames().contains(u"My file.txt"_s)); // the list was read again

    // Answered no: nothing changes and nothing is reported.
    child<QPushButton>("btAll")->click();
    waitForList();
    // My file.txt would change under this operation, so its unchanged name shows that the answer
    // No was obeyed.
    button("rbLower")->click();
    messages.setNextAnswer(MsgAnswer::No);
    notices.clear();
    runOk();
    EXPECT_TRUE(work.exists(u"My file.txt"_s));
    EXPECT_TRUE(notices.isEmpty());

    // Delete under a mask: the listed files it matches go to the desktop's trash.
    masks()->setCurrentIndex(masks()->findText(u"*.bat;*.cmd;*.ini;*.htm;*.html;*.pas;*.php;*.txt"_s));
    waitForList();
    button("rbDelete")->click();
    messages.setNextAnswer(MsgAnswer::Yes);
    // Clearing after setting the answer works only because clear() drops the recorded texts and
    // keeps the waiting answer. Without that Yes the files below would still be there.
    messages.clear();
    runOk();
    EXPECT_EQ(messages.texts(), QStringList{u"Poista kaikki valitut tiedostot?"_s});
    for (const QString& gone : {u"a.bat"_s, u"d.txt"_s, u"My file.txt"_s}) {
        EXPECT_FALSE(work.exists(gone)) << gone.toStdString();
        // The trash lies under XDG_DATA_HOME, which the fixture pointed at the share folder, and a
        // trashed file keeps its name there.
        EXPECT_TRUE(home.exists(u"share/Trash/files/"_s + gone)) << gone.toStdString();
    }
    EXPECT_TRUE(work.exists(u"b.b"_s));
    EXPECT_TRUE(work.exists(u"c"_s));
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(child<QLabel>("lbFiles")->text(), u"0 tiedostoa  (0 Kt)"_s);
    EXPECT_EQ(f.views()->filter(), masks()->currentText());
}

TEST_F(KansixForm, LineByNumberNeedsAWholeNumber)
{
    work.write(u"f.txt"_s, "1\n2\n3\n4\n\nx\n");
    TMainForm& f = open();
    EXPECT_EQ(f.operation(), KansixOperation::Find);
    button("rbLines")->click();
    EXPECT_EQ(f.operation(), KansixOperation::Lines);
    QListView* list = f.views()->list();
    const QPoint at = list->visualRect(listIndex(u"f.txt"_s)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(child<QLineEdit>("edString")->text(), u"f.txt"_s);
    // The click on the file emptied the mask box, so a mask is put back to make the run go over
    // the listed files again. The search box still holds f.txt, which is no number, so the run
    // ends without output or notice.
    masks()->setCurrentText(u"*.*"_s);
    runOk();
    EXPECT_FALSE(output->isVisible());
    EXPECT_TRUE(notices.isEmpty());

    child<QLineEdit>("edString")->setText(u"5"_s);
    runOk();
    // The fifth line is empty. The answer is the x on the sixth line, and it is shown with its
    // real number 6, not with the 5 that was typed.
    EXPECT_EQ(output->lines(), QStringList{u"6: x"_s});
    EXPECT_EQ(notices, QStringList{u"Tehtävä suoritettu"_s});
}

TEST_F(KansixForm, ModifiedAfterThePickersDateAndTime)
{
    work.write(u"old.txt"_s, "o");
    work.write(u"new.txt"_s, "n");
    // The time is set through an open file, as setFileTime needs one. A failed assertion leaves
    // only this lambda, not the test around it.
    const auto stamp = [&](const QString& name, const QDateTime& t) {
        QFile file(work.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(t, QFileDevice::FileModificationTime));
    };
    // The two times lie on either side of the picker's default 16:36:33 on the same day, so a
    // comparison by date alone would not tell them apart.
    stamp(u"old.txt"_s, QDateTime(QDate(2010, 5, 1), QTime(16, 0, 0)));
    stamp(u"new.txt"_s, QDateTime(QDate(2010, 5, 1), QTime(17, 0, 0)));
    open();
    button("rbModDte")->click();
    auto* picker = child<QDateTimeEdit>("DTPicker1");
    picker->setDate(QDate(2010, 5, 1));
    EXPECT_EQ(picker->time(), QTime(16, 36, 33)); // the day changes, the time stays
    runOk();
    EXPECT_EQ(output->lines(),
              QStringList{ModifiedAfterLine(u"new.txt"_s, FileTimeTwoSeconds(work.file(u"new.txt"_s)))});
    EXPECT_EQ(notices, QStringList{u"Tehtävä suoritettu"_s});
}

TEST_F(KansixForm, CopiesTwoOfThreeThroughTheCopyWindow)
{
    TempDir to;
    work.write(u"a.txt"_s, "A");
    work.write(u"b.txt"_s, "new B");
    work.write(u"c.txt"_s, QByteArray(8192, 'c'));
    // Written after the source file of the same name, so the target's copy is not the older one.
    // It has to survive, which the contents show: "old B" stays and "new B" is not copied over it.
    to.write(u"b.txt"_s, "old B");
    TMainForm& f = open();
    f.copyForm()->setFolder(to.path());
    button("rbCopy")->click();
    EXPECT_TRUE(f.copyForm()->isVisible());
    runOk();
    // The file that was skipped is reported first, and the total counts only a.txt and c.txt.
    EXPECT_EQ(notices, (QStringList{u"* Fresh file found, no copy *"_s, u"* 2 tiedostoa kopioitu *"_s}));
    EXPECT_EQ(to.read(u"a.txt"_s), QByteArray("A"));
    EXPECT_EQ(to.read(u"b.txt"_s), QByteArray("old B"));
    EXPECT_EQ(to.read(u"c.txt"_s), QByteArray(8192, 'c'));
    EXPECT_EQ(output->lines(), QStringList{u"c.txt  "_s});
    // The copy window's label covers the target folder after the run: 1, 5 and 8192 bytes make
    // 8198, shown as 8. It would still say one file if the window had not read the folder again.
    EXPECT_EQ(f.copyForm()->findChild<QLabel*>(u"lbFiles"_s)->text(), u"3 tiedostoa  (8 Kt)"_s);
}

TEST_F(KansixForm, ReplacesOverSubfoldersWithTheReplaceWindow)
{
    work.write(u"top.txt"_s, "Abc abc\r\nmuu\r\n");
    work.write(u"sub/lf.txt"_s, "x abc\nlast ABC");
    // The length is given because the text holds a NUL byte, where a plain C string would end.
    // That byte is what marks the file as binary, and it must come through unchanged although it
    // contains "abc".
    work.write(u"sub/bin.dat"_s, QByteArray("abc\0abc", 7));
    work.write(u"sub/none.txt"_s, "ABC only\n");
    TMainForm& f = open();
    button("rbReplace")->click();
    replace->findChild<QLineEdit*>(u"edOldStr"_s)->setText(u"abc"_s);
    replace->findChild<QLineEdit*>(u"edNewStr"_s)->setText(u"xyz"_s);
    // With this box ticked, "Abc" is replaced as well as "abc" but "ABC" is not. So the first line
    // of top.txt becomes "xyz xyz", while "last ABC" and "ABC only" stay.
    replace->findChild<QCheckBox*>(u"cbCase"_s)->setChecked(true);
    child<QCheckBox>("cbAll")->click();
    runOk();
    const QString root = clean(work.path());
    EXPECT_EQ(work.read(u"top.txt"_s), QByteArray("xyz xyz\r\nmuu\r\n"));
    EXPECT_EQ(work.read(u"sub/lf.txt"_s), QByteArray("x xyz\nlast ABC"));
    EXPECT_EQ(work.read(u"sub/bin.dat"_s), QByteArray("abc\0abc", 7));
    EXPECT_EQ(work.read(u"sub/none.txt"_s), QByteArray("ABC only\n"));
    // In a subfolder run the files are named with their full path. The closing 2 is not the number
    // of replacements, which is three, and none.txt has no line here because nothing in it
    // changed.
    EXPECT_EQ(output->lines(), (QStringList{u"xyz xyz"_s, u"  ("_s + root + u"/top.txt)"_s,
                                            u"Binääritiedosto, jätetty ennalleen  ("_s + root + u"/sub/bin.dat)"_s,
                                            u"x xyz"_s, u"  ("_s + root + u"/sub/lf.txt)"_s, u"2"_s}));
    ASSERT_NE(f.foldersForm(), nullptr);
    EXPECT_EQ(f.foldersForm()->windowTitle(), u"Käsitellyt kansiot ja tiedostot"_s);
    EXPECT_TRUE(f.foldersForm()->isVisible());
    EXPECT_EQ(f.foldersForm()->lines(),
              (QStringList{u"  top.txt"_s, u"*sub"_s, u"  bin.dat"_s, u"  lf.txt"_s, u"  none.txt"_s}));
}

TEST_F(KansixForm, KeskeytaStopsASubfolderRunBetweenFiles)
{
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        work.write(u"D%1/F%2.TXT"_s.arg(i % 3).arg(i, 2, 10, QLatin1Char('0')), "x");
    TMainForm& f = open();
    button("rbLower")->click();
    child<QCheckBox>("cbAll")->click();
    messages.setNextAnswer(MsgAnswer::Yes);
    // The helper that waits for the end is not used here, because the run has to be caught while
    // it is still going.
    child<QPushButton>("btOk")->click();
    // The run goes on between turns of the event loop, not inside the click.
    EXPECT_TRUE(f.running());
    EXPECT_FALSE(child<QPushButton>("btOk")->isEnabled());
    // One turn of the event loop at a time, as a user's click would come between them.
    QElapsedTimer waited;
    waited.start();
    // The folder log may not exist until the run has begun, hence the null check. Waiting for six
    // lines makes sure that some files are done, and the time limit ends the loop if the run gets
    // stuck.
    while (f.running() && (!f.foldersForm() || f.foldersForm()->lines().size() < 6) && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    // If the run had already finished, pressing cancel would prove nothing.
    ASSERT_TRUE(f.running());
    child<QPushButton>("btCancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.running(); }, 5000));

    int renamed = 0;
    // Counts the files by their new lower-case names, which works only on a file system that tells
    // upper from lower case.
    for (int i = 0; i < kFiles; ++i)
        renamed += work.exists(u"D%1/f%2.txt"_s.arg(i % 3).arg(i, 2, 10, QLatin1Char('0')));
    const QStringList log = f.foldersForm()->lines();
    const auto logged = std::count_if(log.begin(), log.end(), [](const QString& l) { return l.startsWith(u"  "_s); });
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles);
    // Disk and log must agree after a cancel: a file is either renamed and logged or not touched
    // at all.
    EXPECT_EQ(renamed, logged);
    EXPECT_EQ(notices, QStringList{u"Tehtävä suoritettu"_s});
    EXPECT_TRUE(child<QPushButton>("btOk")->isEnabled());
}

TEST_F(KansixForm, PrintsTheListedFilesPageByPage)
{
    constexpr int kFiles = 90;
    for (int i = 0; i < kFiles; ++i)
        work.write(u"tiedosto%1.txt"_s.arg(i), QByteArray(i * 100, 'x'));
    TMainForm& f = open();
    child<QCheckBox>("cbAll")->setChecked(true);
    child<QLineEdit>("edString")->setText(u"jotain"_s);
    const QString pdf = home.file(u"list.pdf"_s);
    // Stands in for the print dialog and must be set before the click, as this button prints at
    // once without OK.
    Dialogs::setNextPrint(true, pdf);
    button("rbPrint")->click();
    // Printing clears both inputs that were filled above, since neither subfolders nor a search
    // text applies to it.
    EXPECT_FALSE(child<QCheckBox>("cbAll")->isChecked());
    EXPECT_TRUE(child<QLineEdit>("edString")->text().isEmpty());

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Counts the page objects in the raw PDF. The character after "/Page" is part of each pattern,
    // because "/Type /Pages" marks the page tree and would otherwise be counted as one more page.
    const auto pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                       bytes.count("/Type /Page>");
    // The same layout the window used, for a printer like the one it printed on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const FileListLayout layout = LayoutFileList(f.folder(), ReadPrintedFiles(f.folder(), f.views()->listedNames()),
                                                 {printer.logicalDpiX(), printer.logicalDpiY(), printer.height()});
    // Guards the test itself: with everything on one page, the page break would never be tried.
    EXPECT_GE(layout.pages, 2);
    EXPECT_EQ(pages, layout.pages);

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    Dialogs::setNextPrint(false);
    button("rbPrint")->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(KansixForm, HelperWindowsKeepTheirPlaces)
{
    TempDir to;
    home.write(u"kansix/settings.ini"_s, "[CopyForm]\r\nfCopy=20,30,320,520\r\nDrive2=/\r\nDirectory2=" +
                                             to.path().toUtf8() + "\r\n[Form2]\r\nfForm2=111,222,150,260\r\n");
    home.write(u"data/settings.ini"_s, "[Form1]\r\nfUnit1=40,50,210,310\r\n");
    {
        TCopyForm copy;
        EXPECT_EQ(copy.pos(), QPoint(30, 20));
        // The copy window takes its size from the settings too, unlike the main window: 320 high
        // and 520 wide.
        EXPECT_EQ(copy.size(), QSize(520, 320));
        EXPECT_EQ(copy.folder(), clean(to.path()));
        copy.show();
        copy.setFolder(work.path());
        copy.move(35, 25);
        copy.close();
        const IniFile ini = kansixSettings();
        EXPECT_EQ(ini.readString(u"CopyForm"_s, u"Directory2"_s, {}), clean(work.path()));
        EXPECT_EQ(ini.readString(u"CopyForm"_s, u"Drive2"_s, {}), VolumeOf(work.path()));
        EXPECT_EQ(ini.readString(u"CopyForm"_s, u"fCopy"_s, {}), u"%1,%2,320,520"_s.arg(copy.y()).arg(copy.x()));
    }
    {
        // The replace window writes its place but opens where the desktop puts it.
        TForm2 r;
        // The settings hold top 111 and left 222, so this position would mean that the stored
        // place had been used.
        EXPECT_NE(r.pos(), QPoint(222, 111));
        r.show();
        r.move(70, 80);
        r.close();
        EXPECT_EQ(kansixSettings().readString(u"Form2"_s, u"fForm2"_s, {}),
                  u"%1,%2,%3,%4"_s.arg(r.y()).arg(r.x()).arg(r.height()).arg(r.width()));
    }
    {
        TForm1 log;
        // This window keeps its place in the settings file of the data folder, not in the one the
        // other two helper windows use.
        EXPECT_EQ(log.pos(), QPoint(50, 40));
        EXPECT_EQ(log.size(), QSize(310, 210));
        log.show();
        log.move(55, 45);
        log.close();
        EXPECT_EQ(IniFile(home.file(u"data/settings.ini"_s)).readString(u"Form1"_s, u"fUnit1"_s, {}),
                  u"%1,%2,210,310"_s.arg(log.y()).arg(log.x()));
    }
}

TEST_F(KansixForm, PrintedListReadsAsTheWindowShowsIt)
{
    const QString longName = u"kesäkuvat_järvellä_ja_mökillä_vuonna_2024_hyvin_pitkä_nimi.jpeg"_s;
    // The printed sizes are in thousands of bytes, with a half rounded up: 500 gives 1, and
    // 2499500 gives 2499.5 and so 2 500. An empty file gets no size text.
    const struct {
        QString name;
        qint64 size;
        QString size_text;
    } files[] = {
        {u"a.txt"_s, 500, u"1 Kt"_s},
        {longName, 2499500, u"2 500 Kt"_s},
        {u"tyhjä.txt"_s, 0, QString()},
        {u"Zeta.dat"_s, 1234567000, u"1 234 567 Kt"_s},
    };
    for (const auto& f : files) {
        QFile file(work.file(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing the contents, which keeps the file of over a gigabyte
        // quick to make. The time is set afterwards, as changing the length would renew it.
        ASSERT_TRUE(file.resize(f.size));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 7), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    TMainForm& f = open();
    const QString pdf = home.file(u"list.pdf"_s);
    Dialogs::setNextPrint(true, pdf);
    button("rbPrint")->click();
    QStringList lines = testsupport::PdfLines(pdf);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    // The heading with the folder, one line for each of the four files, one more for the long
    // name, and the count at the end.
    ASSERT_EQ(lines.size(), 1 + 4 + 1 + 1) << lines.join(u'\n').toStdString(); // the long name takes two lines
    EXPECT_EQ(lines.first().trimmed(), f.folder());
    EXPECT_EQ(lines.last().trimmed(), u"4"_s);
    // In the list's order: every name whole, with its size and date after it,
    // each on a line of its own or on the next one when the name is long.
    QStringList rows = lines.mid(1, lines.size() - 2);
    const qsizetype nameColumn = rows.first().indexOf(u"a.txt"_s);
    qsizetype sizeEnd = -1;
    qsizetype dateEnd = -1;
    for (const QString& name : f.views()->listedNames()) {
        SCOPED_TRACE(name.toStdString());
        const auto* file =
            std::find_if(std::begin(files), std::end(files), [&](const auto& x) { return x.name == name; });
        ASSERT_NE(file, std::end(files));
        ASSERT_FALSE(rows.isEmpty());
        QString text = rows.takeFirst();
        EXPECT_EQ(text.indexOf(name), nameColumn) << text.toStdString();
        // An empty file is printed with its name alone, without size or date.
        if (file->size == 0) {
            EXPECT_EQ(text.simplified(), name);
            continue;
        }
        if (text.simplified() == name) // the size and the date moved to the next line
            text = rows.takeFirst();
        else
            text.replace(nameColumn, name.size(), QString(name.size(), u' '));
        EXPECT_EQ(text.simplified(), file->size_text + u" 7.3.2024"_s);
        // Right-aligned columns end where they end on every line.
        const qsizetype sizeAt = text.indexOf(file->size_text) + file->size_text.size();
        const qsizetype dateAt = text.indexOf(u"7.3.2024"_s) + 8;
        // The first line with a size sets the reference, and the others may differ by one
        // character, since positions on the page are turned into text columns.
        if (sizeEnd < 0)
            sizeEnd = sizeAt, dateEnd = dateAt;
        EXPECT_NEAR(sizeAt, sizeEnd, 1);
        EXPECT_NEAR(dateAt, dateEnd, 1);
        EXPECT_GT(text.indexOf(u"7.3.2024"_s), sizeAt);
    }
    // No line may be left over once each listed file has taken its own.
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(KansixForm, ALineNumberThatCannotBeOneSaysWhy)
{
    work.write(u"f.txt"_s, "1\n2\n");
    TMainForm& f = open();
    button("rbLines")->click();
    const struct {
        QString typed;
        QString message;
    } rows[] = {
        {u"abc"_s, u"Rivinumero ei ole kokonaisluku: abc"_s},
        {u"2,5"_s, u"Rivinumero ei ole kokonaisluku: 2,5"_s},
        {u"99999999999"_s, u"Rivinumero on liian suuri: 99999999999"_s},
        {u"  "_s, u"Anna rivinumero"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        messages.clear();
        // Hidden before each run, so finding it visible afterwards would mean that the refused run
        // had opened it.
        output->hide();
        child<QLineEdit>("edString")->setText(row.typed);
        runOk();
        EXPECT_EQ(messages.texts(), QStringList{row.message});
        EXPECT_FALSE(output->isVisible());
        EXPECT_TRUE(notices.isEmpty());
        EXPECT_FALSE(f.running());
    }
    messages.clear();
    // Spaces around a number are ignored, although spaces alone count as an empty field.
    child<QLineEdit>("edString")->setText(u" 2 "_s);
    runOk();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(output->lines(), QStringList{u"2: 2"_s});
}

TEST_F(KansixForm, ReplaceNamesALinkAndLeavesWhatItPointsToAlone)
{
    TempDir outside;
    outside.write(u"secret.txt"_s, "secret OLD line\n");
    work.write(u"plain.txt"_s, "plain OLD\n");
    // The link lies in the work folder but its target lies outside, so writing through the link
    // would change a file the user never listed.
    ASSERT_TRUE(QFile::link(outside.file(u"secret.txt"_s), work.file(u"link.txt"_s)));
    open();
    button("rbReplace")->click();
    replace->findChild<QLineEdit*>(u"edOldStr"_s)->setText(u"OLD"_s);
    replace->findChild<QLineEdit*>(u"edNewStr"_s)->setText(u"NEW"_s);
    runOk();
    EXPECT_EQ(output->lines(),
              (QStringList{u"Linkki, jätetty ennalleen  (link.txt)"_s, u"plain NEW"_s, u"  (plain.txt)"_s, u"1"_s}));
    EXPECT_TRUE(output->isVisible());
    EXPECT_EQ(outside.read(u"secret.txt"_s), QByteArray("secret OLD line\n"));
    // Writing a new file over the name would leave the target intact but lose the link, so this is
    // checked separately.
    EXPECT_TRUE(QFileInfo(work.file(u"link.txt"_s)).isSymLink());
    EXPECT_EQ(work.read(u"plain.txt"_s), QByteArray("plain NEW\n"));
}

} // namespace
