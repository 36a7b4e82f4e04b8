// The backup window: copies the reminder file to a backup folder and back.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Manual backup and restore of the reminder file; destroyed when closed.
class TBckForm : public QDialog {
    Q_OBJECT
public:
    explicit TBckForm(QWidget* parent = nullptr);

    void rbBackupClick();
    void rbRestoreClick();
    void btnBrowseClick();
    void btnOkClick();

    QString sourcePath() const;
    QString targetPath() const;
    void setTargetPath(const QString& path);

private:
    QString settingsPath() const;
    QRadioButton* rbBackup = nullptr;
    QRadioButton* rbRestore = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbSource = nullptr;
    QLineEdit* edTarget = nullptr;
    QPushButton* btnBrowse = nullptr;
};
