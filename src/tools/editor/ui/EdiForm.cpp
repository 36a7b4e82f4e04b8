/*
 * Builds the editor window and carries out its menu commands on one memo. File commands go from a
 * dialog through the load, save and undo functions to the memo and the file name box, and their
 * notes are shown by tell. Commands that work on the text take it from memoText, and those that
 * rewrite it in place put it back through replaceMemoText, so that the memo's own undo survives.
 * The file name box is shared state: saving, undoing a save, printing and making a sound file all
 * read it. The settings are read once while the window is built and written when it closes.
 */
#include "tools/editor/ui/EdiForm.h"

#include "core/AppFolders.h"
#include "core/AtomicFile.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "core/ui/MsgForm.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/editor/EditorSettings.h"
#include "tools/editor/EditorText.h"
#include "tools/editor/SoundFileMaker.h"
#include "tools/editor/ui/FindDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;
constexpr int kLargestFontSize = 400;

QString settingsPath() { return EditorSettingsPath(DataFolder()); }
} // namespace

TEdiForm::TEdiForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EdiForm"));
    setWindowTitle(QStringLiteral("Editori"));
    // The window deletes itself once a close is accepted, so it must be created with new and a
    // pointer kept elsewhere must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

TEdiForm::~TEdiForm() = default;

TFindDialog* TEdiForm::findDialog() const { return FindDialog1.data(); }

// Menu actions are children of this window and carry the object names given in buildMenu, such as
// "Save1"; an unknown name gives null.
QAction* TEdiForm::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

QFont TEdiForm::EditorFont(const QString& name, int pointSize)
{
    // The box offers the names of another system's fonts; the style hint lets
    // the font configuration pick an installed font of the same kind.
    QFont font(name);
    // QFont does not accept a point size of zero or less, and Qt reports -1 for a font sized in
    // pixels, so such values become 10.
    font.setPointSize(pointSize > 0 ? pointSize : 10);
    const QString lower = name.toLower();
    if (lower.contains(QStringLiteral("courier")))
        font.setStyleHint(QFont::TypeWriter);
    else if (lower.contains(QStringLiteral("times")))
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    return font;
}

void TEdiForm::FormCreate()
{
    buildMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = Named(new QWidget(central), "Panel1");
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(6, 4, 6, 4);
    auto* label = Named(new QLabel(QStringLiteral("Tiedosto"), top), "Label1");
    edFname = Named(new QLineEdit(top), "edFname");
    label->setBuddy(edFname);
    cbFont = Named(new QComboBox(top), "cbFont");
    cbSize = Named(new QComboBox(top), "cbSize");
    for (QComboBox* box : {cbFont, cbSize}) {
        box->setEditable(true);
        // Typed text takes effect but is not added to the list, so the lists keep to the items
        // given here.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    cbFont->addItems(EditorFontNames());
    cbSize->addItems(EditorFontSizes());
    cbFont->setMinimumContentsLength(14);
    cbSize->setMinimumContentsLength(3);
    topRow->addWidget(label);
    topRow->addWidget(edFname, 1);
    topRow->addWidget(cbFont);
    topRow->addWidget(cbSize);
    layout->addWidget(top);

    Memo1 = Named(new QPlainTextEdit(central), "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);

    auto* bottom = Named(new QWidget(central), "Panel2");
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(6, 2, 6, 2);
    lbError = Named(new QLabel(bottom), "lbError");
    ProgressBar1 = Named(new QProgressBar(bottom), "ProgressBar1");
    bottomRow->addWidget(lbError, 1);
    bottomRow->addWidget(ProgressBar1);
    layout->addWidget(bottom);
    setCentralWidget(central);

    resize(kDesignWidth, kDesignHeight);
    // The design size set just before stands when no position is stored, and it also fills in a
    // stored height or width that is missing.
    const EditorSettings settings = ReadEditorSettings(settingsPath());
    if (settings.geometry) {
        move(settings.geometry->left, settings.geometry->top);
        resize(settings.geometry->width.value_or(width()), settings.geometry->height.value_or(height()));
    }
    PlaceOnScreen(this);
    Memo1->clear();
    cbFont->setCurrentText(settings.font);
    cbSize->setCurrentText(settings.fontSize);
    // Both boxes must hold their text before this call, since it reads the two together. The
    // signals are connected further down, so filling the boxes does not run the handler with one
    // of them still unset.
    cbFontChange();
    ProgressBar1->hide();

    connect(cbFont, &QComboBox::currentTextChanged, this, &TEdiForm::cbFontChange);
    connect(cbSize, &QComboBox::currentTextChanged, this, &TEdiForm::cbSizeChange);
}

void TEdiForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    // Places one command on the menu bar itself or in a menu, as both are widgets. A null handler
    // gives a disabled entry. The object name matters beyond looks, because action() searches by
    // it.
    auto add = [this](QWidget* where, const QString& caption, const char* name, void (TEdiForm::*handler)()) {
        auto* a = Named(new QAction(caption, this), name);
        where->addAction(a);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false);
        return a;
    };
    add(bar, QStringLiteral("&Sulje"), "Close1", &TEdiForm::Close1Click);

    QMenu* file = Named(bar->addMenu(QStringLiteral("Tie&dosto")), "File1");
    add(file, QStringLiteral("Avaa &ini -tiedosto..."), "IniFile1", &TEdiForm::IniFile1Click);
    add(file, QStringLiteral("Avaa &tekstitiedosto..."), "TextFile1", &TEdiForm::TextFile1Click);
    add(file, QStringLiteral("Avaa &bat -tiedosto..."), "BatFile1", &TEdiForm::BatFile1Click);
    add(file, QStringLiteral("Tee &äänitiedosto"), "MakeWav1", &TEdiForm::MakeWav1Click);
    add(file, QStringLiteral("&Tee ini -koodirivit..."), "MakeLines1", &TEdiForm::MakeLines1Click);

    QMenu* edit = Named(bar->addMenu(QStringLiteral("&Muuta")), "Edit1");
    add(edit, QStringLiteral("&Kopioi"), "Copy1", &TEdiForm::Copy1Click);
    add(edit, QStringLiteral("&Leikkaa"), "Cut1", &TEdiForm::Cut1Click);
    add(edit, QStringLiteral("L&iitä"), "Paste1", &TEdiForm::Paste1Click);
    edit->addSeparator();
    add(edit, QStringLiteral("&Tyhjennä"), "Clear1", &TEdiForm::Clear1Click);
    add(edit, QStringLiteral("&Näytä <tab> ja <cr>"), "ShowTab", &TEdiForm::ShowTabClick);
    add(edit, QStringLiteral("Näytä i&lman"), "ShowWithout", &TEdiForm::ShowWithoutClick);
    edit->addSeparator();
    // These two have no action; they are shown greyed so that nobody waits for one.
    add(edit, QStringLiteral("&Tavalliseksi"), "Normal1", nullptr);
    add(edit, QStringLiteral("Takaisin &Viralliseksi"), "Official1", nullptr);

    add(bar, QStringLiteral("&Tallenna"), "Save1", &TEdiForm::Save1Click);
    add(bar, QStringLiteral("&Peruuta"), "Undo1", &TEdiForm::Undo1Click);
    add(bar, QStringLiteral("T&ulosta"), "Print1", &TEdiForm::Print1Click);
    add(bar, QStringLiteral("&Etsi"), "Search1", &TEdiForm::Search1Click);
}

void TEdiForm::tell(const EditorNote& note)
{
    // Callers may pass on a result's note without testing it, since an empty text means there is
    // nothing to say.
    if (note.text.isEmpty())
        return;
    switch (note.kind) {
    case EditorNote::Kind::Timed:
        ShowMsgWindow(this, note.text);
        break;
    case EditorNote::Kind::Error:
        MessagePort::error(note.text);
        break;
    case EditorNote::Kind::Information:
        MessagePort::inform(note.text);
        break;
    }
}

QString TEdiForm::memoText() const
{
    // The document's plain text turns no-break spaces into blanks; a saved
    // file must keep them.
    QString text = Memo1->document()->toRawText();
    // Each separator is one character and is replaced by one character, so a position in this text
    // is also a cursor position in the document. FindDialog1Find depends on that.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// "notes.txt" becomes the documents folder followed by "notes.txt", so the folder must end with a
// slash. An empty box gives an empty path, which Undo1Click takes as nothing to do. MakeWav1Click
// does not use this, because a bare script name belongs to the data folder.
QString TEdiForm::currentPath() const
{
    const QString name = edFname->text().trimmed();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return DocumentsFolder() + name;
}

void TEdiForm::replaceMemoText(const QString& text)
{
    QTextCursor cursor(Memo1->document());
    // Setting the plain text directly would reset the memo's undo history. Replacing the selected
    // document inside one edit block keeps it, and a single undo then brings back the whole former
    // text. The cursor ends at the start of the memo.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
}

void TEdiForm::Close1Click() { close(); }

void TEdiForm::openFile(OpenKind kind)
{
    const OpenCommand command = OpenCommandFor(kind, DataFolder(), DocumentsFolder());
    const QString name =
        Dialogs::openFileName(this, command.title, command.folder + command.proposedName, command.filter);
    if (!name.isEmpty())
        loadIntoMemo(name);
}

void TEdiForm::loadIntoMemo(const QString& path)
{
    // A file that cannot be read leaves the memo and its name as they were.
    const LoadedText loaded = LoadEditorFile(path);
    if (!loaded.ok) {
        tell(loaded.note);
        return;
    }
    edFname->setText(path);
    ProgressBar1->hide();
    lbError->clear();
    // This resets the memo's undo history, so undo cannot lead back into the text of the file open
    // before.
    Memo1->setPlainText(loaded.text);
}

void TEdiForm::IniFile1Click() { openFile(OpenKind::Ini); }
void TEdiForm::TextFile1Click() { openFile(OpenKind::Text); }
void TEdiForm::BatFile1Click() { openFile(OpenKind::Script); }

void TEdiForm::MakeWav1Click()
{
    // The box's text goes in as typed, without a folder, and MakeSoundFile resolves it. One run
    // can give several notes, for example a failed start and a copied file, and they are shown in
    // the order they arose.
    const SoundFileResult result = MakeSoundFile(edFname->text().trimmed(), DataFolder(), DocumentsFolder());
    for (const EditorNote& note : result.notes)
        tell(note);
}

void TEdiForm::MakeLines1Click()
{
    const OpenCommand command = OpenCommandFor(OpenKind::Ini, DataFolder(), DocumentsFolder());
    const QString name =
        Dialogs::openFileName(this, command.title, command.folder + command.proposedName, command.filter);
    // The memo is emptied only for a chosen file: a cancelled dialog loses nothing.
    if (name.isEmpty())
        return;
    // The file is read in full before the memo or the name box changes, so a failed read leaves
    // both as they were.
    QByteArray bytes;
    if (!ReadWholeFile(name, bytes)) {
        tell({EditorNote::Kind::Error, EditorMessages::FileNotFound()});
        return;
    }
    edFname->setText(name);
    Memo1->setPlainText(IniCodeLinesFromBytes(bytes).join(QLatin1Char('\n')));
}

void TEdiForm::Copy1Click() { Memo1->copy(); }
void TEdiForm::Cut1Click() { Memo1->cut(); }
void TEdiForm::Paste1Click() { Memo1->paste(); }
// The memo's own undo can bring the text back.
void TEdiForm::Clear1Click() { replaceMemoText(QString()); }

void TEdiForm::ShowTabClick()
{
    // The marks become real characters of the memo's text and a save would write them to the file,
    // hence the message that follows.
    replaceMemoText(ShowMarks(memoText()));
    ShowMsgWindow(this, EditorMessages::RemoveMarksFirst());
}

void TEdiForm::ShowWithoutClick() { replaceMemoText(RemoveMarks(memoText())); }

void TEdiForm::Save1Click()
{
    const QString text = memoText();
    // An empty memo is not saved, and no dialog opens for it.
    if (text.isEmpty())
        return;
    // A full name proposes its own folder; a bare one starts in the documents folder.
    const QString proposed = edFname->text().trimmed();
    const QString start = proposed.isEmpty() ? DocumentsFolder() : currentPath();
    const QString name = Dialogs::saveFileName(this, QStringLiteral("Tallenna nimellä"), start,
                                               SaveFiltersFor(proposed).join(QStringLiteral(";;")));
    if (name.isEmpty())
        return;
    const SaveResult result = SaveEditorFile(name, text);
    // The box takes the new name after a successful save, so a refused one leaves it and the label
    // as they were. The label is set even when there is no encoding note, which wipes the note of
    // an earlier save.
    if (result.saved) {
        edFname->setText(name);
        // A file that turned into UTF-8 says so where it stays in sight.
        lbError->setText(result.encodingNote);
    }
    tell(result.note);
}

void TEdiForm::Undo1Click()
{
    const QString path = currentPath();
    if (path.isEmpty())
        return;
    // Works on the file named in the box, not on the memo's own undo steps. Without a backup the
    // command ends silently. The memo is replaced when the file was really restored; otherwise it
    // keeps its text and the note tells the outcome.
    const UndoResult result = UndoEditorSave(path);
    if (!result.hadBackup)
        return;
    if (result.restored) {
        Memo1->setPlainText(result.text);
        lbError->clear();
    }
    tell(result.note);
}

void TEdiForm::Print1Click()
{
    const QString text = memoText();
    // Tested before the print dialog opens, so the user is not asked for a printer when the text
    // is nothing but blanks.
    if (!HasPrintableText(text)) {
        tell({EditorNote::Kind::Error, EditorMessages::NothingToPrint()});
        return;
    }
    QPrinter printer;
    if (!Dialogs::print(this, printer))
        return;
    printLines(printer, PrintLines(edFname->text(), text));
}

void TEdiForm::printLines(QPrinter& printer, const QStringList& lines) const
{
    // Plain lines in a fixed-pitch font, as a text printer would set them;
    // a line wider than the page is cut at its edge.
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    painter.setFont(EditorFont(QStringLiteral("Courier New"), 10));
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString& line : lines) {
        // A line that would cross the lower edge moves to a new page. With a page height of 100
        // and a line height of 30, lines stand at 0, 30 and 60; the fourth would end at 120, so it
        // starts the next page at 0.
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::TextExpandTabs | Qt::AlignLeft | Qt::TextSingleLine,
                         line);
        y += lineHeight;
    }
    painter.end();
}

void TEdiForm::Search1Click()
{
    // The pointer becomes null by itself when the dialog is destroyed, so a new one is made then.
    // Connecting only at creation keeps one press from searching twice.
    if (!FindDialog1) {
        FindDialog1 = new TFindDialog(this);
        connect(FindDialog1, &TFindDialog::findNext, this, &TEdiForm::FindDialog1Find);
    }
    // The dialog opens a fifth of the window's width from its left edge, 128 pixels at a width of
    // 640, and level with the top of the memo.
    const QPoint at(x() + width() / 5, Memo1->mapToGlobal(QPoint(0, 0)).y());
    FindDialog1->openAt(at);
}

void TEdiForm::FindDialog1Find(const QString& text)
{
    QTextCursor cursor = Memo1->textCursor();
    // The search starts at the end of the selection, so a repeat moves on from the match just
    // shown. In "abcabc" the word "abc" is found at 0, then from 3 at 3, and from 6 not at all.
    // The cursor then returns to the start, so the next search begins at the top.
    const qsizetype at = FindNext(memoText(), text, cursor.selectionEnd());
    if (at < 0) {
        MessagePort::inform(text + EditorMessages::NotFound());
        cursor.setPosition(0);
        Memo1->setTextCursor(cursor);
        return;
    }
    cursor.setPosition(int(at));
    // The anchor stays at the match's start while the position moves to its end, which selects the
    // match. Its length is that of the searched text, because case folding does not change
    // lengths.
    cursor.setPosition(int(at + text.size()), QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

// Serves both boxes, since a font needs name and size together. "12" gives 12 points; "abc", "0"
// or "500" keeps the present size while the name still takes effect.
void TEdiForm::cbFontChange()
{
    bool ok = false;
    const int size = cbSize->currentText().trimmed().toInt(&ok);
    // A size typed half-way, or out of reason, keeps the size shown.
    const int pointSize = ok && size > 0 && size <= kLargestFontSize ? size : Memo1->font().pointSize();
    Memo1->setFont(EditorFont(cbFont->currentText().trimmed(), pointSize));
}

void TEdiForm::cbSizeChange() { cbFontChange(); }

void TEdiForm::closeEvent(QCloseEvent* event)
{
    EditorSettings settings;
    // The values go in as top, left, height and width, so y comes before x.
    settings.geometry = WindowGeometry{StoredPosition(this).y(), StoredPosition(this).x(), height(), width()};
    settings.font = cbFont->currentText();
    settings.fontSize = cbSize->currentText();
    // The font and size are written in any window state. A minimized or maximized window leaves
    // the stored position alone, so the next start uses the last normal one.
    SaveEditorSettings(settingsPath(), settings, !isMinimized() && !isMaximized());
    if (FindDialog1)
        FindDialog1->close();
    event->accept();
}
