/*
 * Keeps a volume chooser, a folder tree, a file list and a count label in step around one current
 * folder, m_folder. Choices in the chooser or the tree end in setFolder, which stores the folder
 * first, then rebuilds the list's model, shows the folder in the tree and announces a change last.
 * Both models read folders in the background, so the tree is shown again as its folders load, and
 * m_loaded tells when the current list model is ready. listedNames reads the folder itself and
 * does not wait for that.
 */
#include "tools/filetools/ui/FolderViews.h"

#include "core/ui/Named.h"
#include "platform/Drives.h"
#include "tools/filetools/FileListPrint.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/KansixSettings.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {
// The nearest folder that exists: a stored folder may have gone.
QString existingFolder(const QString& path)
{
    // Climbs until a folder exists: for /a/b/c with only /a left it tries /a/b/c, /a/b and then
    // /a. The path is made absolute first so that the climb leads to the root, whose parent is
    // itself and ends the loop.
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(p).isDir()) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            return QStringLiteral("/");
        p = parent;
    }
    return p;
}
} // namespace

FolderViews::FolderViews(QWidget* owner, const char* driveName, const char* treeName, const char* listName,
                         const char* countName)
    : QObject(owner), m_owner(owner)
{
    m_drives = Named(new QComboBox(owner), driveName);
    m_tree = Named(new QTreeView(owner), treeName);
    m_list = Named(new QListView(owner), listName);
    m_count = Named(new QLabel(owner), countName);

    m_dirModel = new QFileSystemModel(this);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirModel->setReadOnly(true);
    m_tree->setModel(m_dirModel);
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree reads its folders as it goes: once the way down to the folder
    // is read, the folder can be opened and shown.
    connect(m_dirModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const QString clean = QDir::cleanPath(path);
        // Only the folder itself and those above it matter. The added slash keeps /home/a from
        // passing as a parent of /home/ab; the root already ends in one.
        if (m_folder == clean ||
            m_folder.startsWith(clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/')))
            // After the model has sorted what it read.
            QTimer::singleShot(0, this, &FolderViews::showFolderInTree);
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // showFolderInTree sets the current index too, which comes back here; the comparison ends
        // that circle, and it works because setFolder stores m_folder before showing it.
        if (index.isValid() && m_dirModel->filePath(index) != m_folder)
            setFolder(m_dirModel->filePath(index));
    });

    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    connect(m_list, &QListView::clicked, this, &FolderViews::fileClicked);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_fileModel && index.isValid())
            emit fileDoubleClicked(m_fileModel->fileName(index));
    });

    fillDrives();
    // activated comes only from the user's choice, so the setCurrentIndex in setFolder does not
    // lead back here.
    connect(m_drives, &QComboBox::activated, this, [this](int i) { setVolume(m_drives->itemText(i)); });
}

void FolderViews::fillDrives()
{
    m_drives->clear();
    m_drives->addItems(VolumeRoots());
}

void FolderViews::setVolume(const QString& root)
{
    if (VolumeOf(m_folder) == root && !m_folder.isEmpty())
        setFolder(m_folder);
    else
        setFolder(root);
}

void FolderViews::setFolder(const QString& folder)
{
    const QString path = existingFolder(folder);
    const QString volume = VolumeOf(path);
    if (volume != m_volume) {
        m_volume = volume;
        // A folder may lie on a volume that was not in the chooser when it was filled; it is added
        // so that findText below finds a row.
        if (m_drives->findText(volume) < 0)
            m_drives->addItem(volume);
        m_drives->setCurrentIndex(m_drives->findText(volume));
        m_dirModel->setRootPath(volume);
        m_tree->setRootIndex(m_dirModel->index(volume));
    }
    // The list is rebuilt even for the same folder, but folderChanged is sent only for a new one,
    // after all views have moved to it.
    const bool changed = path != m_folder;
    m_folder = path;
    makeListModel();
    showFolderInTree();
    updateCount();
    if (changed)
        emit folderChanged(m_folder);
}

void FolderViews::showFolderInTree()
{
    const QModelIndex index = m_dirModel->index(m_folder);
    if (!index.isValid())
        return;
    // Expanding a parent makes the model read it, and its directoryLoaded brings the next call
    // here, so a deep folder opens step by step.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_tree->expand(p);
    m_tree->expand(index);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderViews::makeListModel()
{
    // A fresh model reads the folder anew; the old one keeps the names it saw.
    QFileSystemModel* old = m_fileModel;
    // setModel gives the view a new selection model and does not delete the old one, so it is kept
    // here for deletion. Both old objects go only after the view has switched; on the first call
    // they are null, which delete accepts.
    QItemSelectionModel* oldSelection = m_list->selectionModel();
    m_loaded = false;
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setReadOnly(true);
    // The same files as the run reads: regular files, no hidden ones, masks matched with case.
    m_fileModel->setFilter(QDir::Files | QDir::CaseSensitive);
    m_fileModel->setNameFilters(MaskNameFilters(m_filter));
    m_fileModel->setNameFilterDisables(false);
    connect(m_fileModel, &QFileSystemModel::directoryLoaded, this, [this, model = m_fileModel](const QString& path) {
        if (model != m_fileModel || QDir::cleanPath(path) != m_folder)
            return;
        m_loaded = true;
        emit listLoaded();
    });
    m_fileModel->setRootPath(m_folder);
    m_list->setModel(m_fileModel);
    m_list->setRootIndex(m_fileModel->index(m_folder));
    delete oldSelection;
    delete old;
}

void FolderViews::setFilter(const QString& mask)
{
    m_filter = mask;
    // Before the first folder only the mask is kept; setFolder then builds the list with it.
    if (!m_folder.isEmpty()) {
        makeListModel();
        updateCount();
    }
}

QStringList FolderViews::listedNames() const
{
    QStringList names = ListedFiles(m_folder, m_filter);
    // The list's own order: letters without case, numbers by value.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With this order a2 comes before a10, and names that compare equal keep the order ListedFiles
    // gave them.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

QStringList FolderViews::selectedNames() const
{
    QStringList names;
    if (!m_fileModel)
        return names;
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes())
        if (index.column() == 0)
            names << m_fileModel->fileName(index);
    return names;
}

void FolderViews::selectAll()
{
    if (m_loaded) {
        m_list->selectAll();
        return;
    }
    // Rows come in as the model reads the folder: select them once it has.
    connect(this, &FolderViews::listLoaded, m_list, &QListView::selectAll, Qt::SingleShotConnection);
}

void FolderViews::clearSelection() { m_list->clearSelection(); }

void FolderViews::reread()
{
    if (m_folder.isEmpty())
        return;
    makeListModel();
    updateCount();
}

// The count follows the mask, while the size is asked for the folder alone.
void FolderViews::updateCount() { m_count->setText(FileCountText(listedNames().size(), FolderSizeKB(m_folder))); }
