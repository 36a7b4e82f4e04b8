#pragma once

#include "tools/filetools/FileOps.h"
#include "tools/filetools/KansixRun.h"
#include "tools/filetools/KansixSink.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class FolderViews;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCopyForm;
class TForm1;
class TForm2;
class TForm3;

// The file tools window "Kansix": one of twelve operations over the files of
// a folder, or of a folder and its subfolders, with the drive, folder and
// file choosers, the mask box and the run buttons. Kept for the program's
// run; closing hides it.
class TMainForm : public QMainWindow, private KansixSink {
    Q_OBJECT
public:
    // The output window and the replace window belong to the application.
    TMainForm(TForm3* output, TForm2* replace, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The folder the list shows and a run works in.
    QString folder() const;
    void setFolder(const QString& folder);
    KansixOperation operation() const;
    TCopyForm* copyForm() const { return m_copy.get(); }
    // The processed-folders window, made on the first subfolder run.
    TForm1* foldersForm() const { return m_folders.get(); }
    FolderViews* views() const { return m_views; }
    bool running() const { return m_run != nullptr; }
    // The trash that delete uses; tests give their own.
    void setTrash(TrashFunction trash) { m_trash = std::move(trash); }

    // Handlers, public so tests can drive them.
    void btOkClick();
    void btCancelClick();
    void btAllClick();
    void cbAllClick();
    void PrintFileList();

signals:
    // Each text shown in the timed message window.
    void noticeShown(const QString& text);
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // KansixSink: where a run's output goes.
    void clearOutput() override;
    void outputLine(const QString& line) override;
    void clearFolderLog() override;
    void folderLine(const QString& line) override;
    void notice(const QString& text) override;
    void message(const QString& text, bool error) override;
    void skipped(const QString& line) override;

    // The window's controls, group by group.
    void createOperationButtons(QWidget* central);
    void createSearchInputs(QWidget* central);
    QGridLayout* createBottomPanel(QWidget* central);
    void connectControls();

    void FormCreate();
    void SaveFileToolsSettings();
    void operationClick(KansixOperation op);
    void cbxLblsChange(const QString& text);
    void FileListClick();
    void FileEdit(const QString& name);
    void paintButtons(KansixOperation op);
    void setSubfolders(bool checked);
    void startRun(const KansixInputs& inputs, bool subfolders);
    void stepRun();
    void finishRun();
    void refreshList();
    TForm1* ensureFoldersForm();

    TForm3* m_output;
    TForm2* m_replace;
    std::unique_ptr<TCopyForm> m_copy;
    std::unique_ptr<TForm1> m_folders;
    std::unique_ptr<KansixRun> m_run;
    KansixOperation m_runOperation = KansixOperation::Find;
    QTimer m_stepTimer;
    TrashFunction m_trash;

    FolderViews* m_views = nullptr;
    QGroupBox* gbOperations = nullptr;
    QList<QRadioButton*> m_buttons; // in the order of KansixOperation
    QLabel* lbSearchStr = nullptr;
    QLineEdit* edString = nullptr;
    QLabel* lbDate = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QComboBox* cbxLbls = nullptr;
    QCheckBox* cbAll = nullptr;
    QPushButton* btClose = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btAll = nullptr;
    QPushButton* btOk = nullptr;
};
