/*
 * Builds a settings window and moves values between its fields, the settings file and the running
 * program. Showing the window runs FormShow, which fills the fields from the file, or the place
 * from the sky context when none is stored. Choosing or typing a place name looks it up in the
 * place list and fills the coordinate rows. OK writes the fields to the file and passes them to
 * the sky context and to whichever hooks are installed, then closes the window. The type switch
 * and the place save button act at once and do not wait for OK. The state at opening is remembered
 * so that OK can tell what has changed.
 */
#include "sky/ui/SetForm.h"
#include "core/ui/EscapeKey.h"
#include "sky/ui/PlaceRows.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextUtils.h"
#include "core/ui/Dialogs.h"
#include "platform/Autostart.h"
#include "sky/PlaceList.h"
#include "sky/SkyContext.h"
#include "sky/SkyFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Default handed to readString, so that a key never written can be told from one stored as empty
// or as "0".
const QString kMissing = QStringLiteral("-1");

// The stored form of a tick box. FormShow compares with the same "1" when it reads the flags back.
QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

// The folders and the autostart program get defaults here. FormShow and the click handlers read
// them later, so the setters take effect if they are called before the window is shown. With
// WA_DeleteOnClose the object goes away after closing, so a caller must not keep a plain pointer
// to it.
TSetForm::TSetForm(SkyContext* sky, QWidget* parent)
    : QWidget(parent, Qt::Window), m_sky(sky), m_programFolder(ExeFolder()),
      m_normalFolder(NormalDataFolder(AppDataRoot())), m_autostartProgram(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("SetForm"));
    setWindowTitle(QStringLiteral("Asetukset"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void TSetForm::buildControls()
{
    auto* outer = new QVBoxLayout(this);

    auto* placeBox = new QGroupBox;
    auto* grid = new QGridLayout(placeBox);
    int row = 0;
    // The place rows come first because the connections at the end of this method use cbxPlace and
    // BitBtn1. The returned row number is where the time difference field continues the same grid.
    row = addPlaceRows(grid, row, 1, QStringLiteral("Kirjaa QTH tai valitse pudotusvalikosta"));
    Edit5 = SkyLineEdit("Edit5", 40, QStringLiteral("Ero tunteina"));
    grid->addWidget(new QLabel(QStringLiteral("Ut - Paikallisaika")), row, 0);
    auto* difference = new QHBoxLayout;
    difference->addWidget(Edit5);
    difference->addWidget(new QLabel(QStringLiteral("tuntia")));
    difference->addStretch();
    grid->addLayout(difference, row++, 1, 1, 2);
    outer->addWidget(placeBox);

    auto* options = new QGroupBox;
    auto* opt = new QGridLayout(options);
    cbUtc = Named(new QCheckBox(QStringLiteral("Digitaalikellossa  UT-aika")), "cbUtc");
    cbAlma = Named(new QCheckBox(QStringLiteral("Näytä Alma -tiedot")), "cbAlma");
    cbMoonAz = Named(new QCheckBox(QStringLiteral("Kuun atsimuutti asteina")), "cbMoonAz");
    cbMemo = Named(new QCheckBox(QStringLiteral("Memo")), "cbMemo");
    // Memo starts ticked and Calendar unticked. These starting states matter, because FormShow
    // leaves a box alone when its key is missing.
    cbMemo->setChecked(true);
    cbCalendar = Named(new QCheckBox(QStringLiteral("Kalenteri")), "cbCalendar");
    ediHeight = SkyLineEdit("ediHeight", 56);
    opt->addWidget(cbUtc, 0, 0, 1, 2);
    opt->addWidget(cbAlma, 1, 0, 1, 2);
    opt->addWidget(cbMoonAz, 2, 0, 1, 2);
    opt->addWidget(new QLabel(QStringLiteral("Vierityspalkit toiminnoissa")), 3, 0, 1, 2);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(cbMemo);
    scrollRow->addWidget(cbCalendar);
    scrollRow->addStretch();
    opt->addLayout(scrollRow, 4, 0, 1, 2);
    opt->addWidget(new QLabel(QStringLiteral("Kalenterin ja Memon korkeus")), 5, 0);
    opt->addWidget(ediHeight, 5, 1);
    cbAutostart = Named(new QCheckBox(QStringLiteral("&Käynnistä kirjauduttaessa")), "cbAutostart");
    cbAutostart->setToolTip(QStringLiteral("Tiksuno3 käynnistyy, kun kirjaudut työpöydälle"));
    cbDesktopNotify =
        Named(new QCheckBox(QStringLiteral("Hälytykset myös &työpöydän ilmoituksiin")), "cbDesktopNotify");
    cbDesktopNotify->setToolTip(QStringLiteral("Muistutus näkyy myös lukitulla tai varatulla näytöllä"));
    cbDesktopNotify->setChecked(true);
    opt->addWidget(cbAutostart, 6, 0, 1, 2);
    opt->addWidget(cbDesktopNotify, 7, 0, 1, 2);
    outer->addWidget(options);

    auto* files = new QGroupBox;
    auto* fg = new QGridLayout(files);
    lbProgram = Named(new QLabel, "lbProgram");
    ChangeType1 = Named(new QPushButton(QStringLiteral("&Muuta tyyppi")), "ChangeType1");
    edPath = SkyLineEdit("edPath", 0);
    edPath->setMinimumWidth(260);
    edBackup = SkyLineEdit("edBackup", 0);
    edBackup->setMinimumWidth(260);
    Button2 = Named(new QPushButton(QStringLiteral("...")), "Button2");
    Button2->setToolTip(QStringLiteral("Avaa haluttu kansio ja * tiedostona"));
    Button2->setFixedWidth(28);
    fg->addWidget(new QLabel(QStringLiteral("Ohjelman tyyppi")), 0, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(lbProgram);
    typeRow->addWidget(ChangeType1);
    typeRow->addStretch();
    fg->addLayout(typeRow, 0, 1, 1, 2);
    fg->addWidget(new QLabel(QStringLiteral("Tiedostojen sijainti")), 1, 0);
    fg->addWidget(edPath, 1, 1, 1, 2);
    fg->addWidget(new QLabel(QStringLiteral("Varmuuskopion sijainti")), 2, 0);
    fg->addWidget(edBackup, 2, 1);
    fg->addWidget(Button2, 2, 2);
    outer->addWidget(files);

    btnOk = Named(new QPushButton(QStringLiteral("&Ok")), "btnOk");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    outer->addLayout(buttons);

    // Qt sends textActivated and textEdited for the user's actions, not for texts set by code.
    // Filling the box in FormShow or LoadPlaceList therefore starts no lookup that would replace
    // the coordinates shown.
    connect(cbxPlace, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!text.isEmpty())
            ApplyPlace(text);
    });
    connect(cbxPlace->lineEdit(), &QLineEdit::textEdited, this, &TSetForm::cbxPlaceTyped);
    // The save button stores the sky window's place, as that window's own button does.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // m_sky is a QPointer: it is null if no context was given and becomes null when the
        // context is destroyed, so it is tested at each use.
        if (!m_sky)
            return;
        const QString message = SavePlaceMessage(SavePlaceToList(DataFolder() + kPlaceFileName, m_sky->place()));
        if (!message.isEmpty())
            MessagePort::inform(message);
    });
    connect(btnOk, &QPushButton::clicked, this, &TSetForm::btnOkClick);
    // Esc leaves like the title bar's close: nothing is stored.
    CloseOnEscape(this);
    connect(Button2, &QPushButton::clicked, this, &TSetForm::Button2Click);
    connect(ChangeType1, &QPushButton::clicked, this, &TSetForm::ChangeType1Click);
}

QString TSetForm::placeListPath() const { return SkySettingsFolder() + kPlaceFileName; }

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. Reading the settings again then would discard what the user has typed but not yet
// confirmed.
void TSetForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSetForm::FormShow()
{
    // Done before any path is asked for: the place list and the folder shown in edPath both come
    // from SkySettingsFolder(), and with the marker present that has to be the program's folder.
    if (PortableMarkerExists(m_programFolder))
        SetSkySettingsFolder(m_programFolder);
    const IniFile ini(SkySettingsPath());
    const StoredPlaceKeys k = ReadPlaceKeys(ini);
    if (k.hasPlace()) {
        showStoredPlace(k);
        if (k.dif != kMissing)
            Edit5->setText(k.dif);
    } else if (m_sky) {
        // Nothing stored yet: show the place the sky window works with, so
        // that an OK does not store an empty place over it.
        writePlaceRows(m_sky->place(), Edit5);
    }
    {
        // The clock window's options are shown whether or not a place is stored.
        const auto mam = [&](const char* key) {
            return ini.readString(kMamSection, QString::fromLatin1(key), kMissing);
        };
        const QString one = QStringLiteral("1");
        // A key never written keeps the box as designed.
        const auto tick = [&](QCheckBox* box, const char* key) {
            // A stored "1" ticks the box and any other stored value clears it. For example, "0"
            // under MemoScr clears the Memo box, while a missing key reads as "-1" and leaves it
            // ticked.
            const QString v = mam(key);
            if (v != kMissing)
                box->setChecked(v == one);
        };
        if (mam("Utc") == one)
            cbUtc->setChecked(true);
        tick(cbMemo, "MemoScr");
        tick(cbCalendar, "CalScr");
        tick(cbMoonAz, "MoonAz");
        tick(cbAlma, "Every");
        // Here the test runs the other way: a missing key reads as "1" and anything except "0"
        // ticks the box, so the notifications stay on unless they were turned off.
        cbDesktopNotify->setChecked(ini.readString(kMamSection, kDesktopNotifyKey, one) != QStringLiteral("0"));
        const QString backup = mam("Backup");
        if (!backup.isEmpty() && (backup != kMissing || k.hasPlace()))
            edBackup->setText(backup);
        if (mam("Planet") == one && m_hooks.setSettingsView)
            m_hooks.setSettingsView(true);
    }

    lbProgram->setText(PortableMarkerExists(m_programFolder) ? kTypePortable : kTypeNormal);
    edPath->setText(SkySettingsFolder());
    // Without this hook the field stays empty, and btnOkClick then falls back to 30.
    if (m_hooks.expandedHeight)
        ediHeight->setText(QString::number(m_hooks.expandedHeight()));

    if (QFileInfo::exists(placeListPath()))
        LoadPlaceList(cbxPlace);
    else
        MessagePort::warn(PlaceFileNotFoundMessage());
    // The label's text is also the window's record of the current type: ChangeType1Click reads it
    // to choose the direction, and btnOkClick compares it with this copy.
    m_typeAtOpening = lbProgram->text();
    // The box shows the desktop's entry, not a stored setting.
    m_autostartAtOpening = AutostartEnabled(kAutostartName);
    cbAutostart->setChecked(m_autostartAtOpening);
}

void TSetForm::applyAutostart()
{
    // Only a change is applied, so an OK never rewrites an entry the user
    // made or changed by other means.
    const bool wanted = cbAutostart->isChecked();
    if (wanted == m_autostartAtOpening)
        return;
    const QString error = SetAutostart(kAutostartName, wanted, m_autostartProgram);
    if (!error.isEmpty())
        MessagePort::warn(error);
    // The state is read back from the desktop instead of being assumed, so after a failed change
    // the remembered value still matches what is really there.
    m_autostartAtOpening = AutostartEnabled(kAutostartName);
}

void TSetForm::LoadPlaceList(QComboBox* combo)
{
    const PlaceListFile list = ReadPlaceList(placeListPath());
    if (!list.exists) {
        MessagePort::warn(PlaceFileNotFoundMessage());
        return;
    }
    // Adding items to an empty combo box makes Qt select the first one, which would replace the
    // place already shown. The text is therefore saved before and put back after.
    const QString text = combo->currentText();
    combo->addItems(PlaceNames(list.lines));
    combo->setCurrentText(text);
}

void TSetForm::cbxPlaceTyped(const QString& text)
{
    if (text.isEmpty())
        return;
    // Typed text may carry more after a comma ("Helsinki, Suomi").
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // This runs at every edit of the name. For "Helsinki, Suomi" the comma is at index 8, so
    // "Helsinki" is looked up; without a comma indexOf gives -1 and the whole text is used.
    ApplyPlace(TrimBlanks(comma < 0 ? text : text.left(comma)));
}

// Reads the list file afresh, finds the name's entry and parses it. When that gives no
// coordinates, as can happen with a half-typed name, the rows keep their contents. The time
// difference is replaced only if the entry carries one.
void TSetForm::ApplyPlace(const QString& name)
{
    const PlaceListFile list = ReadPlaceList(placeListPath());
    if (!list.exists) {
        MessagePort::warn(PlaceFileMissingMessage());
        return;
    }
    const std::optional<PlaceCoordinates> c = ParsePlaceText(FindPlaceText(list.lines, name));
    if (!c)
        return;
    showCoordinates(*c);
    if (c->hasDifference)
        Edit5->setText(c->difference);
}

ObservingPlace TSetForm::place() const { return readPlaceRows(Edit5); }

void TSetForm::btnOkClick()
{
    const IniFile ini(SkySettingsPath());
    const ObservingPlace p = place();
    WritePlaceKeys(ini, p);
    if (m_sky)
        m_sky->setPlace(p);

    // The options are written to the file whether or not the clock's hooks are installed; a hook
    // merely brings the same value into the running window.
    const SetFormHooks& clock = m_hooks;
    ini.writeString(kMamSection, QStringLiteral("Utc"), flagText(cbUtc->isChecked()));
    if (clock.setUtc)
        clock.setUtc(cbUtc->isChecked());
    ini.writeString(kMamSection, QStringLiteral("MemoScr"), flagText(cbMemo->isChecked()));
    ini.writeString(kMamSection, QStringLiteral("CalScr"), flagText(cbCalendar->isChecked()));
    if (clock.setScrollBars)
        clock.setScrollBars(cbMemo->isChecked(), cbCalendar->isChecked());
    ini.writeString(kMamSection, QStringLiteral("MoonAz"), flagText(cbMoonAz->isChecked()));
    // An empty field is not written, so a Backup value already in the file stays as it was.
    if (!edBackup->text().isEmpty())
        ini.writeString(kMamSection, QStringLiteral("Backup"), edBackup->text());
    ini.writeString(kMamSection, QStringLiteral("Every"), flagText(cbAlma->isChecked()));
    if (clock.setDailyComputation)
        clock.setDailyComputation(cbAlma->isChecked());
    ini.writeString(kMamSection, kDesktopNotifyKey, flagText(cbDesktopNotify->isChecked()));
    if (clock.setDesktopNotifications)
        clock.setDesktopNotifications(cbDesktopNotify->isChecked());
    applyAutostart();

    if (lbProgram->text() != m_typeAtOpening) {
        MessagePort::inform(QStringLiteral("Asetustiedostojen polku vaihdettu\n"
                                           "ja aputiedostot kopioitava vanhasta uuteen paikkaan"));
        ini.writeString(kMamSection, QStringLiteral("DataPath"), edPath->text());
    }

    // Both an empty field and a text that is not a whole number end up as 30. The value is set
    // again after a failed conversion, so the result does not depend on what ToIntStrict left in
    // it.
    if (ediHeight->text().isEmpty())
        ediHeight->setText(QStringLiteral("30"));
    int height = 30;
    if (!ToIntStrict(ediHeight->text(), height))
        height = 30;
    if (clock.setExpandedHeight)
        clock.setExpandedHeight(height);
    // Kept last, since closing also schedules this object's deletion.
    close();
}

void TSetForm::Button2Click()
{
    QString folder = Dialogs::existingFolder(this, QStringLiteral("Valitse kansio"), SkySettingsFolder());
    // An empty result means the dialog was cancelled, and the earlier backup folder stays.
    if (folder.isEmpty())
        return;
    // The stored folder always ends in one slash: "/home/backup" becomes "/home/backup/", while
    // the root "/" is left as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    edBackup->setText(folder);
}

// The switch takes effect immediately, and closing the window without OK does not undo it. If it
// fails, the label, the folder and the remembered type are left untouched.
void TSetForm::ChangeType1Click()
{
    TypeSwitchResult r;
    QString before;
    if (lbProgram->text() == kTypeNormal) {
        r = SwitchToPortable(m_programFolder, SkySettingsFolder());
        before = kTypeNormal;
    } else {
        r = SwitchToNormal(m_programFolder, m_normalFolder);
        before = kTypePortable;
    }
    if (!r.done) {
        MessagePort::warn(r.message);
        return;
    }
    // Set to the type just left, so the label differs from it after a switch and OK shows its
    // notice and writes DataPath. This holds even after switching there and back: the label is
    // then Normal again, but the remembered type is Portable.
    m_typeAtOpening = before;
    lbProgram->setText(before == kTypeNormal ? kTypePortable : kTypeNormal);
    SetSkySettingsFolder(r.newFolder);
    edPath->setText(SkySettingsFolder());
    for (const QString& notice : std::as_const(r.notices))
        if (m_hooks.notice)
            m_hooks.notice(notice);
}
