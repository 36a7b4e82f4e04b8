/*
 * Gives the copy operation its destination: a FolderViews shows drive, tree and files, and
 * folder() returns whatever folder is open there. The constructor lays out the widgets, then
 * restores the stored place and folder, and closeEvent writes both back. The window keeps no
 * folder of its own; reads and changes go straight to FolderViews.
 */
#include "tools/filetools/ui/CopyForm.h"

#include "core/AppFolders.h"
#include "core/ui/WindowGeometry.h"
#include "tools/filetools/KansixSettings.h"
#include "tools/filetools/ui/FolderViews.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QTreeView>

TCopyForm::TCopyForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CopyForm"));
    setWindowTitle(QStringLiteral("Kopioi hakemistoon"));
    auto* central = new QWidget(this);
    m_views = new FolderViews(central, "DriveComboBox2", "DirectoryListBox2", "FileListBox2", "lbFiles");
    auto* left = new QVBoxLayout;
    left->addWidget(m_views->drives());
    left->addWidget(m_views->tree(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_views->list(), 1);
    right->addWidget(m_views->countLabel());
    auto* columns = new QHBoxLayout(central);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    setCentralWidget(central);
    resize(520, 340);

    const CopyFormSettings s = LoadCopyFormSettings(KansixSettingsPath(KansixFolder()), ExeFolder());
    if (s.geometry) {
        move(s.geometry->left, s.geometry->top);
        // The size is optional beside the place: it counts only when both height and width were
        // stored, otherwise the 520 by 340 above stays.
        if (s.geometry->height && s.geometry->width)
            resize(*s.geometry->width, *s.geometry->height);
    }
    PlaceOnScreen(this);
    // The stored folder decides; without one, the stored drive's root.
    m_views->setFolder(QFileInfo(s.directory).isDir() ? s.directory : s.drive);
}

QString TCopyForm::folder() const { return m_views->folder(); }
void TCopyForm::setFolder(const QString& folder) { m_views->setFolder(folder); }
void TCopyForm::refresh() { m_views->reread(); }

void TCopyForm::closeEvent(QCloseEvent* event)
{
    CopyFormSettings s;
    // A minimized or maximized window leaves geometry unset, since its current size is not its
    // normal one.
    if (!isMinimized() && !isMaximized())
        s.geometry = WindowGeometry{StoredPosition(this).y(), StoredPosition(this).x(), height(), width()};
    s.drive = m_views->volume();
    s.directory = m_views->folder();
    QDir().mkpath(KansixFolder());
    SaveCopyFormSettings(KansixSettingsPath(KansixFolder()), s);
    QMainWindow::closeEvent(event);
}
