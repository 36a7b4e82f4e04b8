// A file of any content in the text editor: loaded, saved back over itself,
// marked, and read for INI code lines.
#include "FuzzSupport.h"

#include "core/TextFile.h"
#include "tools/editor/EditorFile.h"
#include "tools/editor/EditorText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteScratch("editor.ini", bytes);
    const LoadedText loaded = LoadEditorFile(path);
    QFile::remove(path);
    if (!loaded.ok)
        fuzz::Fail("a readable file does not load");

    // The memo breaks lines at a lone CR and at the separators of its
    // document as well; what it then shows comes back when the saved bytes
    // are loaded again.
    QString memo = loaded.text;
    for (QChar& c : memo) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1)
            c = QLatin1Char('\n');
    }
    TextEncoding before = TextEncoding::Windows1252;
    DecodeText(bytes, &before);
    bool cp1252Holds = true;
    ToCp1252(memo, &cp1252Holds);
    for (const char* name : {"x.ini", "x.sh", "x.txt"}) {
        TextEncoding after = before;
        const QByteArray saved = EncodeForSave(memo, QString::fromLatin1(name), &bytes, &after);
        if (SplitLines(DecodeText(saved)).join(QLatin1Char('\n')) != memo)
            fuzz::Fail("a saved memo reads back changed");
        // The status line speaks exactly when a Windows-1252 file stops being one.
        const bool changed = before == TextEncoding::Windows1252 && after != TextEncoding::Windows1252;
        if (EncodingChangeNote(before, after, memo).isEmpty() == changed)
            fuzz::Fail("the encoding note does not follow the change");
        if (before == TextEncoding::Windows1252 && !cp1252Holds && !changed)
            fuzz::Fail("a character Windows-1252 lacks was kept in Windows-1252");
    }

    // Every code line comes from a lower-case "f" key.
    const QStringList code = IniCodeLinesFromBytes(bytes);
    qsizetype keys = 0;
    for (const QString& line : SplitLines(DecodeText(bytes)))
        keys += line.startsWith(QLatin1Char('f')) && line.contains(QLatin1Char('=')) ? 1 : 0;
    if (code.size() != keys)
        fuzz::Fail("code lines and f-keys differ in number");
    for (const QString& line : code)
        if (!line.startsWith(QStringLiteral("     iniSettings.WriteString(Name,'f")) ||
            !line.endsWith(QStringLiteral("');")))
            fuzz::Fail("a code line is not a WriteString call");

    const QString marked = ShowMarks(loaded.text);
    if (marked.split(QLatin1Char('\n')).contains(QString()))
        fuzz::Fail("an empty line is left unmarked");
    RemoveMarks(marked);
    FindNext(loaded.text, loaded.text.left(3), 0);
    return 0;
}
