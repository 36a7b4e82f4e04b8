/*
 * Holds the inputs for a replacement and hands them out through plain getters; it replaces nothing
 * itself. The caller sets the case box with showCaseBox before showing the window and reads the
 * texts when the work starts. closeEvent only saves the place, so the texts stay in the fields
 * after closing.
 */
#include "tools/filetools/ui/Form2.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/filetools/KansixSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Qt::Window keeps this a window of its own even when it is given a parent.
TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Korvaa"));
    auto* layout = new QVBoxLayout(this);
    auto* lbOld = new QLabel(QStringLiteral("Korvaa"), this);
    edOldStr = Named(new QLineEdit(this), "edOldStr");
    lbOld->setBuddy(edOldStr);
    auto* lbNew = new QLabel(QStringLiteral("Millä"), this);
    edNewStr = Named(new QLineEdit(this), "edNewStr");
    lbNew->setBuddy(edNewStr);
    cbCase = Named(new QCheckBox(QStringLiteral("Kirjainkoko ei merkityksellinen"), this), "cbCase");
    layout->addWidget(lbOld);
    layout->addWidget(edOldStr);
    layout->addWidget(lbNew);
    layout->addWidget(edNewStr);
    layout->addWidget(cbCase);
    layout->addStretch();
    resize(260, 150);
    // Its place is written on close but not read back: it opens where the desktop puts it.
}

QString TForm2::oldText() const { return edOldStr->text(); }
QString TForm2::newText() const { return edNewStr->text(); }
// isHidden tells whether the box itself was hidden, so closing the window does not change the
// answer as isVisible would. A tick left from an earlier use does not count while the box is
// hidden.
bool TForm2::ignoreCase() const { return !cbCase->isHidden() && cbCase->isChecked(); }
void TForm2::showCaseBox(bool shown) { cbCase->setVisible(shown); }
bool TForm2::caseBoxShown() const { return !cbCase->isHidden(); }

void TForm2::closeEvent(QCloseEvent* event)
{
    QDir().mkpath(KansixFolder());
    SaveWindowGeometry(this, IniFile(KansixSettingsPath(KansixFolder())), QString::fromLatin1(kReplaceFormSection),
                       QString::fromLatin1(kReplaceFormKey), GeometryLayout::TopLeftHeightWidth, true);
    QWidget::closeEvent(event);
}
