/*
 * Finds the script a typed name stands for, starts it through a given starter and copies the sound
 * file named after it to the documents folder. MakeSoundFile leads: it checks the data folder,
 * lets ScriptPathFor choose the script, starts it and hands the sound file's name to
 * CopyToDocuments. Problems and successes are gathered as notes in the result, so nothing here
 * shows a window.
 */
#include "tools/editor/SoundFileMaker.h"

#include "tools/editor/EditorFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
bool isScript(const QString& path)
{
    const QString ext = ExtensionOf(path);
    return ext == QStringLiteral("bat") || ext == QStringLiteral("sh");
}

// The file's own name up to its first point.
QString stemOf(const QString& path)
{
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = file.indexOf(QLatin1Char('.'));
    return point < 0 ? file : file.left(point);
}
} // namespace

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // With the null device as its input, a script that tries to read gets an end of file at once
    // instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

// Folders are joined by plain concatenation, so dataFolder must end with a slash. "clock.v2.wav"
// is cut at its first point and becomes "clock.bat", or "clock.sh" when just that one exists. With
// neither there the ".bat" path comes back, and the caller must test that it is a file. A name
// without a point comes back unchanged.
QString ScriptPathFor(const QString& nameText, const QString& dataFolder)
{
    QString path = QDir::isAbsolutePath(nameText) ? nameText : dataFolder + nameText;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString file = path.mid(slash + 1);
    if (isScript(file) || file.contains(QStringLiteral(".bat")))
        return path;
    const qsizetype point = file.indexOf(QLatin1Char('.'));
    if (point < 0)
        return path;
    const QString base = path.left(slash + 1 + point);
    const QString bat = base + QStringLiteral(".bat");
    const QString sh = base + QStringLiteral(".sh");
    return !QFileInfo(bat).isFile() && QFileInfo(sh).isFile() ? sh : bat;
}

QString CopyToDocuments(const QString& name, const QString& dataFolder, const QString& documentsFolder,
                        QList<EditorNote>& notes)
{
    const QString source = dataFolder + name;
    const QString target = documentsFolder + name;
    // A missing source and a target already there both end with an empty path and no note.
    if (!QFileInfo(source).isFile() || QFileInfo::exists(target))
        return {};
    // QFile::copy refuses an existing target, so a file that appeared in the
    // meantime is not replaced either.
    if (!QDir().mkpath(documentsFolder) || !QFile::copy(source, target)) {
        notes << EditorNote{EditorNote::Kind::Error, EditorMessages::CopyError()};
        return {};
    }
    notes << EditorNote{EditorNote::Kind::Timed, EditorMessages::SavedTo(target)};
    return target;
}

SoundFileResult MakeSoundFile(const QString& nameText, const QString& dataFolder, const QString& documentsFolder,
                              const ProgramStarter& start)
{
    SoundFileResult out;
    // The script runs in the data folder; the program's own current folder
    // never changes, since other threads resolve paths meanwhile.
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir()) {
        out.notes << EditorNote{EditorNote::Kind::Error, EditorMessages::FolderError()};
        return out;
    }
    const QString script = ScriptPathFor(nameText, dataFolder);
    if (nameText.isEmpty() || !isScript(script) || !QFileInfo(script).isFile()) {
        out.notes << EditorNote{EditorNote::Kind::Timed, EditorMessages::NotAScript()};
        return out;
    }
    out.scriptPath = script;
    out.started = start(ScriptShell(), {script}, dataFolder);
    // A failed start adds its note but does not return: a sound file already in the data folder is
    // still copied.
    if (!out.started)
        out.notes << EditorNote{EditorNote::Kind::Error, EditorMessages::StartError()};
    // "clock.bat" leads to "clock.wav".
    const QString sound = stemOf(script) + QStringLiteral(".wav");
    out.soundPath = dataFolder + sound;
    out.copiedTo = CopyToDocuments(sound, dataFolder, documentsFolder, out.notes);
    return out;
}
