// The text editor: the program's own INI, text and script files, and the sound-file maker.
#pragma once

#include "tools/editor/EditorFile.h"
#include "tools/editor/EditorMessages.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class TFindDialog;

// "Editori": a memo with a file name box, font boxes and menus to open, save
// with a one-step backup, undo that save, search, print, show tabs and empty
// lines, write INI code lines and make a sound file. Made on demand and
// destroyed when closed.
class TEdiForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TEdiForm(QWidget* parent = nullptr);
    ~TEdiForm() override;

    QPlainTextEdit* memo() const { return Memo1; }
    // The memo's text as typed: lines joined with "\n", no-break spaces kept.
    QString memoText() const;
    QLineEdit* fileNameBox() const { return edFname; }
    TFindDialog* findDialog() const;
    QAction* action(const QString& objectName) const;

    // Handlers, public so tests drive them as the menu does.
    void Close1Click();
    void IniFile1Click();
    void TextFile1Click();
    void BatFile1Click();
    void MakeWav1Click();
    void MakeLines1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void Clear1Click();
    void ShowTabClick();
    void ShowWithoutClick();
    void Save1Click();
    void Undo1Click();
    void Print1Click();
    void Search1Click();
    void FindDialog1Find(const QString& text);
    void cbFontChange();
    void cbSizeChange();

    // The memo's font for a name of the font box: the name when installed,
    // else the installed font of the same kind.
    static QFont EditorFont(const QString& name, int pointSize);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
    void openFile(OpenKind kind);
    void loadIntoMemo(const QString& path);
    // The memo's text replaced as one step of its own undo.
    void replaceMemoText(const QString& text);
    // A name in the file name box: a bare name lies in the documents folder,
    // where the save dialog starts.
    QString currentPath() const;
    void tell(const EditorNote& note);
    void printLines(QPrinter& printer, const QStringList& lines) const;

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* edFname = nullptr;
    QComboBox* cbFont = nullptr;
    QComboBox* cbSize = nullptr;
    QLabel* lbError = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPointer<TFindDialog> FindDialog1;
};
