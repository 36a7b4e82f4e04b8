#include "tools/editor/EditorFile.h"

#include "core/AtomicFile.h"
#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");

// Splits a path into its folder (with the last "/") and the file's own name.
std::pair<QString, QString> splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {path.left(slash + 1), path.mid(slash + 1)};
}

bool isScriptExtension(const QString& ext) { return ext == QStringLiteral("sh") || ext == QStringLiteral("bat"); }

QString joinLines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// The first character the code page has no byte for. The code page gives one
// byte per UTF-16 unit, so its round trip keeps every place up to that one.
QString firstWithoutCp1252(const QString& text)
{
    const QString back = FromCp1252(ToCp1252(text));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (back[i] == text[i])
            continue;
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return {};
}
} // namespace

QString BackupNameOf(const QString& name)
{
    const auto [folder, file] = splitPath(name);
    const qsizetype first = file.indexOf(QLatin1Char('.'));
    if (first < 0)
        return folder + file + QStringLiteral(".~");
    const qsizetype second = file.indexOf(QLatin1Char('.'), first + 1);
    const QString between = second < 0 ? file.mid(first + 1) : file.mid(first + 1, second - first - 1);
    return folder + file.left(first) + QStringLiteral(".~") + between;
}

QString ExtensionOf(const QString& name)
{
    const QString file = splitPath(name).second;
    const qsizetype first = file.indexOf(QLatin1Char('.'));
    return first < 0 ? QString() : file.mid(first + 1).toLower();
}

LoadedText LoadEditorFile(const QString& path)
{
    LoadedText out;
    const TextFileContent content = QFileInfo(path).isFile() ? ReadTextFile(path) : TextFileContent{};
    if (!content.ok) {
        out.note = {EditorNote::Kind::Error, EditorMessages::FileNotFound()};
        return out;
    }
    out.ok = true;
    out.text = joinLines(content.lines);
    return out;
}

QString WriteAtomically(const QString& path, const QByteArray& bytes) { return SaveFileAtomically(path, bytes); }

QByteArray EncodeForSave(const QString& memoText, const QString& path, const QByteArray* existing,
                         TextEncoding* written)
{
    const bool script = isScriptExtension(ExtensionOf(path));
    TextFormat format{TextEncoding::Windows1252, !script};
    if (existing) {
        if (existing->contains("\r\n"))
            format.crlf = true;
        else if (existing->contains('\n'))
            format.crlf = false;
        // Pure ASCII reads as Windows-1252 but is valid UTF-8 too: either way
        // of writing it back keeps what was there.
        DecodeText(*existing, &format.encoding);
    }
    // The memo's lines, each ended, in the text layer's rules of encoding.
    const QStringList lines = memoText.split(QLatin1Char('\n'));
    const QByteArray bytes = EncodeLines(lines, format);
    TextEncoding chosen = format.encoding;
    if (chosen == TextEncoding::Windows1252 && bytes.startsWith(kBom))
        chosen = TextEncoding::Utf8Bom;
    if (written)
        *written = chosen == TextEncoding::Utf8Bom && script ? TextEncoding::Utf8 : chosen;
    // A BOM in front of a script would reach the shell as part of its first
    // command: text Windows-1252 cannot hold goes out as plain UTF-8.
    if (script && format.encoding == TextEncoding::Windows1252 && chosen == TextEncoding::Utf8Bom)
        return EncodeLines(lines, {TextEncoding::Utf8, format.crlf});
    return bytes;
}

QString EncodingChangeNote(TextEncoding before, TextEncoding after, const QString& memoText)
{
    if (before != TextEncoding::Windows1252 || after == TextEncoding::Windows1252)
        return {};
    const QString lacking = firstWithoutCp1252(memoText);
    return lacking.isEmpty() ? EditorMessages::SavedAsUtf8ForItsOpening() : EditorMessages::SavedAsUtf8(lacking);
}

SaveResult SaveEditorFile(const QString& path, const QString& memoText, const FileWriter& write)
{
    SaveResult out;
    if (memoText.isEmpty())
        return out;
    QByteArray previous;
    const bool exists = QFileInfo(path).isFile();
    if (exists) {
        // The backup is a copy made before the file changes: whatever fails
        // later, the old text is still under its own name.
        out.backupPath = BackupNameOf(path);
        if (!ReadWholeFile(path, previous) || !write(out.backupPath, previous).isEmpty()) {
            out.note = {EditorNote::Kind::Error, EditorMessages::BackupFailed(out.backupPath)};
            return out;
        }
        out.backupMade = true;
    }
    // A new file would have been Windows-1252, as the program's files are.
    TextEncoding before = TextEncoding::Windows1252;
    if (exists)
        DecodeText(previous, &before);
    TextEncoding after = before;
    if (!write(path, EncodeForSave(memoText, path, exists ? &previous : nullptr, &after)).isEmpty()) {
        out.note = {EditorNote::Kind::Error, EditorMessages::SaveFailed(path)};
        return out;
    }
    out.saved = true;
    out.note = {EditorNote::Kind::Timed, EditorMessages::SavedTo(path)};
    out.encodingNote = EncodingChangeNote(before, after, memoText);
    return out;
}

UndoResult UndoEditorSave(const QString& path, const FileWriter& write)
{
    UndoResult out;
    out.backupPath = BackupNameOf(path);
    if (!QFileInfo(out.backupPath).isFile())
        return out;
    out.hadBackup = true;
    QByteArray bytes;
    if (!ReadWholeFile(out.backupPath, bytes)) {
        out.note = {EditorNote::Kind::Error, EditorMessages::FileNotFound() + out.backupPath};
        return out;
    }
    // One atomic replacement: until it succeeds the current file is untouched.
    if (!write(path, bytes).isEmpty()) {
        out.note = {EditorNote::Kind::Error, EditorMessages::RestoreFailed(path)};
        return out;
    }
    QFile::remove(out.backupPath);
    out.restored = true;
    out.text = joinLines(SplitLines(DecodeText(bytes)));
    out.note = {EditorNote::Kind::Timed, EditorMessages::Restored(out.backupPath, path)};
    return out;
}

OpenCommand OpenCommandFor(OpenKind kind, const QString& dataFolder, const QString& documentsFolder)
{
    switch (kind) {
    case OpenKind::Ini:
        return {QStringLiteral("Valitse ini -tiedosto "), QStringLiteral("Ini file (*.ini *.INI)"), dataFolder,
                QStringLiteral("settings.ini")};
    case OpenKind::Text:
        // The program's own text files live in the data folder, which is the
        // program's folder in a portable installation.
        return {QStringLiteral("Valitse tekstitiedosto "), QStringLiteral("Text files (*.txt *.TXT)"), dataFolder, {}};
    case OpenKind::Script:
        return {QStringLiteral("Valitse bat-tiedosto "),
                QStringLiteral("Bat File (*.bat *.BAT *.sh)"),
                documentsFolder,
                {}};
    }
    return {};
}

QStringList SaveFiltersFor(const QString& proposedName)
{
    const QString text = QStringLiteral("Text file (*.txt *.TXT)");
    const QString script = QStringLiteral("Bat file (*.bat *.BAT *.sh)");
    const QString ini = QStringLiteral("Ini file (*.ini *.INI)");
    const QString ext = ExtensionOf(proposedName);
    if (ext == QStringLiteral("txt"))
        return {text};
    if (isScriptExtension(ext))
        return {script};
    if (ext == QStringLiteral("ini"))
        return {ini};
    return {text, script, ini};
}
