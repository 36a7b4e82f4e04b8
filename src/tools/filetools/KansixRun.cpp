#include "tools/filetools/KansixRun.h"

#include "core/TextUtils.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/FileNames.h"
#include "tools/filetools/KansixSink.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
} // namespace

bool SubfoldersAllowed(KansixOperation operation)
{
    switch (operation) {
    case KansixOperation::Copy:
    case KansixOperation::Delete:
    case KansixOperation::Print:
    case KansixOperation::Lines:
    case KansixOperation::Numbers:
        return false;
    default:
        return true;
    }
}

bool ChangesFiles(KansixOperation operation)
{
    switch (operation) {
    case KansixOperation::Replace:
    case KansixOperation::RepFilStr:
    case KansixOperation::Lower:
    case KansixOperation::FirstUp:
    case KansixOperation::Copy:
    case KansixOperation::Delete:
        return true;
    default:
        return false;
    }
}

KansixRun::KansixRun(KansixInputs inputs, QString folder, QList<ListedFile> listed, KansixSink& sink)
    : m_in(std::move(inputs)), m_folder(std::move(folder)), m_listed(std::move(listed)), m_sink(sink),
      m_trash(DesktopTrash())
{}

KansixRun::KansixRun(KansixInputs inputs, QString folder, KansixSink& sink)
    : m_in(std::move(inputs)), m_folder(std::move(folder)), m_sink(sink), m_trash(DesktopTrash())
{
    m_walk = std::make_unique<FolderWalk>(m_folder);
}

KansixRun::~KansixRun() = default;

void KansixRun::begin()
{
    m_started = true;
    const KansixOperation op = m_in.operation;
    if (m_walk)
        m_sink.clearFolderLog();
    switch (op) {
    case KansixOperation::Find:
    case KansixOperation::FindNames:
    case KansixOperation::Replace:
    case KansixOperation::RepFilStr:
    case KansixOperation::ModDte:
    case KansixOperation::Lines:
    case KansixOperation::Numbers:
        m_sink.clearOutput();
        break;
    default:
        break;
    }
    if (!QFileInfo(m_folder).isDir())
        m_sink.notice(QStringLiteral("Hakemistovirhe"));
    if (m_walk && !SubfoldersAllowed(op)) {
        m_sink.notice(QStringLiteral("Ei alikansioita"));
        m_stopped = true;
    }
}

bool KansixRun::step()
{
    if (m_finished)
        return false;
    if (!m_started)
        begin();
    if (m_cancel || m_stopped) {
        finish();
        return false;
    }
    if (m_walk) {
        const FolderWalk::Step s = m_walk->next();
        if (s.kind == FolderWalk::Step::Done) {
            finish();
            return false;
        }
        if (s.kind == FolderWalk::Step::Folder) {
            m_sink.folderLine(QLatin1Char('*') + s.name);
            return true;
        }
        m_sink.folderLine(QStringLiteral("  ") + s.name);
        apply(s.folder, s.name, s.path(), false);
        return true;
    }
    if (m_index >= m_listed.size()) {
        finish();
        return false;
    }
    const ListedFile& item = m_listed[m_index++];
    // Only the first chosen file is shown by line number.
    if (apply(m_folder, item.name, item.name, item.selected) && m_in.operation == KansixOperation::Lines)
        m_stopped = true;
    return true;
}

void KansixRun::runToEnd()
{
    while (step()) {
    }
}

bool KansixRun::apply(const QString& folder, const QString& name, const QString& shown, bool selected)
{
    const QString path = joinPath(folder, name);
    const KansixOperation op = m_in.operation;
    if (op == KansixOperation::FindNames) {
        // Every listed file: the selection rule does not apply here.
        if (!m_in.searchText.isEmpty() && LowerCaseFi(name).contains(LowerCaseFi(m_in.searchText))) {
            m_sink.outputLine(shown);
            ++m_matchCount;
        }
        return true;
    }
    if (!FileSelected(name, m_in.mask, selected))
        return false;
    switch (op) {
    case KansixOperation::Find:
        m_matchCount += FindInFile(path, shown, m_in.searchText, m_sink);
        break;
    case KansixOperation::Replace:
        m_matchCount += ReportReplacement(ReplaceInFile(path, m_in.replace, !m_in.dryRun), shown, m_sink);
        break;
    case KansixOperation::RepFilStr: {
        const NameReplacement r = ReplaceInName(name, m_in.replace.oldText, m_in.replace.newText);
        if (r.matched)
            ++m_matchCount;
        if (r.newName != name && !r.newName.isEmpty())
            rename(folder, name, shown, r.newName);
        break;
    }
    case KansixOperation::Lower:
        if (LowerName(name) != name)
            rename(folder, name, shown, LowerName(name));
        break;
    case KansixOperation::FirstUp:
        if (CapitalizeName(name) != name)
            rename(folder, name, shown, CapitalizeName(name));
        break;
    case KansixOperation::ModDte:
        ModifiedAfter(path, shown, m_in.after, m_sink);
        break;
    case KansixOperation::Copy: {
        // Over the listed files the output window ends showing the last one.
        if (!m_walk && !m_in.dryRun)
            m_sink.clearOutput();
        const QString target = joinPath(m_in.copyFolder, name);
        if (m_in.dryRun) {
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                m_sink.notice(QStringLiteral("* Fresh file found, no copy *"));
            else
                m_sink.outputLine(name + QStringLiteral("  "));
            break;
        }
        QString error;
        switch (CopyIfAbsent(path, target, m_copiedCount, &error)) {
        case CopyResult::Copied:
            break;
        case CopyResult::Exists:
            m_sink.notice(QStringLiteral("* Fresh file found, no copy *"));
            break;
        case CopyResult::Failed:
            m_sink.message(error, true);
            m_stopped = true;
            return true;
        }
        m_sink.outputLine(name + QStringLiteral("  "));
        break;
    }
    case KansixOperation::Delete:
        if (m_in.dryRun)
            m_sink.outputLine(shown);
        else if (RemoveFile(path, m_trash) == RemoveResult::Failed)
            m_sink.message(QStringLiteral("Ei onnistu: ") + shown);
        break;
    case KansixOperation::Lines:
        ShowLineByNumber(path, m_in.lineNumber, m_sink);
        break;
    case KansixOperation::Numbers:
        FindLineNumbers(path, m_in.searchText, m_sink);
        break;
    case KansixOperation::FindNames:
    case KansixOperation::Print:
        break;
    }
    return true;
}

void KansixRun::rename(const QString& folder, const QString& name, const QString& shown, const QString& newName)
{
    if (!IsPlainFileName(newName)) {
        m_sink.message(QStringLiteral("Ei onnistu: ") + shown);
        return;
    }
    const QString target = joinPath(folder, newName);
    if (m_in.dryRun) {
        m_sink.outputLine(shown + QStringLiteral(" -> ") + newName);
        return;
    }
    if (RenameNoReplace(joinPath(folder, name), target) != RenameResult::Renamed) {
        m_sink.message(QStringLiteral("Ei onnistu: ") + shown);
        return;
    }
    if (m_walk && m_in.operation == KansixOperation::RepFilStr)
        m_sink.outputLine(target);
}

void KansixRun::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // A dry run changed nothing: no report that something was done.
    if (m_in.dryRun && ChangesFiles(m_in.operation) && m_in.operation != KansixOperation::Replace &&
        m_in.operation != KansixOperation::RepFilStr)
        return;
    switch (m_in.operation) {
    case KansixOperation::Find:
        m_sink.outputLine(QString::number(m_matchCount) + QStringLiteral(" riviä löytynyt"));
        break;
    case KansixOperation::FindNames:
        m_sink.outputLine(QString::number(m_matchCount) + QStringLiteral(" tiedostoa löytynyt"));
        break;
    case KansixOperation::Replace:
    case KansixOperation::RepFilStr:
        m_sink.outputLine(QString::number(m_matchCount));
        break;
    case KansixOperation::Copy:
        m_sink.notice(QStringLiteral("* ") + QString::number(m_copiedCount) + QStringLiteral(" tiedostoa kopioitu *"));
        break;
    default:
        m_sink.notice(QStringLiteral("Tehtävä suoritettu"));
        break;
    }
}
