#include "reminders/ui/BckForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/SettingsFiles.h"
#include "core/ui/Dialogs.h"
#include "reminders/Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kReminderFile = QStringLiteral("Tiksuno3.txt");
}

TBckForm::TBckForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BckForm"));
    setWindowTitle(QStringLiteral("Varmuuskopio"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral(" Valitse "), this);
    auto* groupLayout = new QHBoxLayout(group);
    rbBackup = new QRadioButton(QStringLiteral("Varmuuskopion otto"), group);
    rbBackup->setObjectName(QStringLiteral("rbBackup"));
    rbRestore = new QRadioButton(QStringLiteral("Palautus"), group);
    rbRestore->setObjectName(QStringLiteral("rbRestore"));
    rbBackup->setChecked(true);
    groupLayout->addWidget(rbBackup);
    groupLayout->addWidget(rbRestore);
    layout->addWidget(group);

    lbSource = new QLabel(DataFolder() + kReminderFile, this);
    lbSource->setObjectName(QStringLiteral("lbSource"));
    layout->addWidget(lbSource);
    lbTitle = new QLabel(QStringLiteral("Muistustiedoston varmuuskopio"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    auto* row = new QHBoxLayout();
    edTarget = new QLineEdit(this);
    edTarget->setObjectName(QStringLiteral("edTarget"));
    edTarget->setToolTip(QStringLiteral("Valitse pelkkä kansio, ei tiedostoa"));
    edTarget->setMinimumWidth(300);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setToolTip(QStringLiteral("Avaa haluttu kansio ja * tiedostona"));
    btnBrowse->setFixedWidth(32);
    row->addWidget(edTarget);
    row->addWidget(btnBrowse);
    layout->addLayout(row);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    layout->addWidget(ok, 0, Qt::AlignRight);

    connect(rbBackup, &QRadioButton::clicked, this, &TBckForm::rbBackupClick);
    connect(rbRestore, &QRadioButton::clicked, this, &TBckForm::rbRestoreClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TBckForm::btnBrowseClick);
    connect(ok, &QPushButton::clicked, this, &TBckForm::btnOkClick);
}

QString TBckForm::settingsPath() const { return Settings().mainPath(); }
QString TBckForm::sourcePath() const { return lbSource->text(); }
QString TBckForm::targetPath() const { return edTarget->text(); }
void TBckForm::setTargetPath(const QString& path) { edTarget->setText(path); }

void TBckForm::rbBackupClick()
{
    lbTitle->show();
    edTarget->show();
    btnBrowse->show();
    lbSource->setText(DataFolder() + kReminderFile);
    btnBrowseClick();
}

void TBckForm::rbRestoreClick()
{
    lbTitle->hide();
    edTarget->hide();
    btnBrowse->hide();
    const QString source = RestoreSource(settingsPath(), DataFolder());
    if (!source.isEmpty())
        lbSource->setText(source);
}

void TBckForm::btnBrowseClick()
{
    if (rbBackup->isChecked()) {
        QString folder = Dialogs::existingFolder(this, QStringLiteral("Valitse kansio"), DataFolder());
        if (folder.isEmpty())
            return;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        edTarget->setText(folder + kReminderFile);
    } else {
        const QString source = RestoreSource(settingsPath(), DataFolder());
        if (!source.isEmpty())
            lbSource->setText(source);
    }
}

void TBckForm::btnOkClick()
{
    if (rbBackup->isChecked()) {
        const QString target = edTarget->text().trimmed();
        if (!target.isEmpty() && ReplaceWithCopy(sourcePath(), target)) {
            MessagePort::inform(kReminderFile + QStringLiteral(" kopioitu nimellä ") + target);
            IniFile(settingsPath()).writeString(QStringLiteral("BckForm"), QStringLiteral("Backup"), target);
        }
    } else {
        if (ReplaceWithCopy(sourcePath(), DataFolder() + kReminderFile))
            MessagePort::inform(QStringLiteral("Aikaisempi tiedosto ´Tiksuno3.~txt´ palautettu"));
    }
    close();
}
