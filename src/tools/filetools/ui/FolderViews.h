#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QTreeView;
class QWidget;

// The drive chooser, folder tree and filtered multi-select file list that
// the file tools' windows share, with the file count label under them. The
// drives are the mounted volumes; the tree shows the chosen volume's folders.
class FolderViews : public QObject {
    Q_OBJECT
public:
    FolderViews(QWidget* owner, const char* driveName, const char* treeName, const char* listName,
                const char* countName);

    QComboBox* drives() const { return m_drives; }
    QTreeView* tree() const { return m_tree; }
    QListView* list() const { return m_list; }
    QLabel* countLabel() const { return m_count; }

    QString folder() const { return m_folder; }
    QString volume() const { return m_volume; }
    // Opens the folder (and its volume in the chooser and the tree).
    void setFolder(const QString& folder);
    // Opens the volume at its root, or at the current folder when that lies on it.
    void setVolume(const QString& root);

    // The list's name filter: a mask text, "*.*" for every file.
    QString filter() const { return m_filter; }
    void setFilter(const QString& mask);
    // The names the list holds, read now from the folder, in the list's order.
    QStringList listedNames() const;
    QStringList selectedNames() const;
    void selectAll();
    void clearSelection();
    // Reads the folder again (after a run renamed or removed files).
    void reread();
    // True once the list's model has read the folder.
    bool loaded() const { return m_loaded; }

signals:
    void folderChanged(const QString& folder);
    void fileClicked();
    void fileDoubleClicked(const QString& name);
    void listLoaded();

private:
    void fillDrives();
    void makeListModel();
    void showFolderInTree();
    void updateCount();

    QWidget* m_owner;
    QComboBox* m_drives = nullptr;
    QTreeView* m_tree = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_count = nullptr;
    QFileSystemModel* m_dirModel = nullptr;
    QFileSystemModel* m_fileModel = nullptr;
    QString m_folder;
    QString m_volume;
    QString m_filter = QStringLiteral("*.*");
    bool m_loaded = false;
};
