#pragma once

#include <QMainWindow>

class FolderViews;

// The copy window "Kopioi hakemistoon": the folder that "Kopioi tiedostot
// muualle" copies into, with its drive, folder tree and files. Made by the
// file tools window; closing hides it.
class TCopyForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TCopyForm(QWidget* parent = nullptr);

    // The destination folder.
    QString folder() const;
    void setFolder(const QString& folder);
    // Reads the folder's files again after a copy.
    void refresh();
    FolderViews* views() const { return m_views; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FolderViews* m_views = nullptr;
};
