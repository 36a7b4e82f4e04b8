/*
 * Runs one file operation over a folder, a step at a time. The first step calls begin, which
 * prepares the sink and the search; a step then takes its work from the folder walk or from the
 * given list and passes files to apply, which checks the mask and hands chosen files to
 * applyChosen. Results and refusals go to the sink, while the counters gather the numbers for the
 * closing report. A stop or a cancel is only a flag, which step checks before it takes more work
 * and answers by calling finish.
 */
#include "tools/filetools/KansixRun.h"

#include "core/TextUtils.h"
#include "tools/filetools/FileMask.h"
#include "tools/filetools/FileNames.h"
#include "tools/filetools/KansixSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
} // namespace

int ReadLineNumber(const QString& text, QString& why)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int number = t.toInt(&ok);
    why.clear();
    if (ok)
        return number;
    // Reached only when toInt has failed, to tell the two reasons apart: "99999999999" matches and
    // is out of range for an int, while "12a" does not match and is no whole number. The 0
    // returned with them is also a valid result for "0", so callers must look at why.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (t.isEmpty())
        why = QStringLiteral("Anna rivinumero");
    else if (digits.match(t).hasMatch())
        why = QStringLiteral("Rivinumero on liian suuri: ") + t;
    else
        why = QStringLiteral("Rivinumero ei ole kokonaisluku: ") + t;
    return 0;
}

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

// Runs once, inside the first step, and also when cancel came before it, so the sink is cleared
// before the closing report in that case too.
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
    // Only Find fills m_search, and applyChosen dereferences it unchecked in its Find branch; both
    // must keep to the same operation.
    if (op == KansixOperation::Find)
        m_search.emplace(m_in.searchText);
    if (!QFileInfo(m_folder).isDir())
        m_sink.notice(QStringLiteral("Hakemistovirhe"));
    // The walk already exists here, but step checks m_stopped straight after begin, so the run
    // ends before any file is touched.
    if (m_walk && !SubfoldersAllowed(op)) {
        m_sink.notice(QStringLiteral("Ei alikansioita"));
        m_stopped = true;
    }
    if (!m_walk) {
        // The list knows names only as decoded text: the folder says which are not UTF-8.
        QList<FolderEntry> entries;
        ReadFolderEntries(m_folder, entries);
        QSet<QString> broken;
        for (const FolderEntry& e : entries)
            if (!e.utf8 && !e.folder)
                broken.insert(e.name);
        // A second pass is needed because a valid name may stand before the broken one that
        // decodes to the same text. Both then go under one key, so that the list's single text
        // leads to each of them.
        for (const FolderEntry& e : entries)
            if (!e.folder && broken.contains(e.name))
                m_undecodable[e.name] << e;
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
    if (m_walk)
        stepWalk();
    else
        stepListed();
    // stepWalk and stepListed call finish themselves when nothing is left, so the end is seen in
    // this same call and not one step later.
    if (m_finished)
        return false;
    return true;
}

void KansixRun::stepWalk()
{
    const FolderWalk::Step s = m_walk->next();
    if (s.kind == FolderWalk::Step::Done) {
        finish();
        return;
    }
    if (s.kind == FolderWalk::Step::Folder) {
        m_sink.folderLine(QLatin1Char('*') + ShownName(s.entry.raw));
        if (!s.entry.utf8)
            skip(QStringLiteral("Kansion nimi ei ole UTF-8-muodossa, ohitettu"), ShownName(s.rawPath()));
        return;
    }
    m_sink.folderLine(QStringLiteral("  ") + ShownName(s.entry.raw));
    // A walk has no selection, so selected is false and the choice rests on what FileSelected
    // makes of the name and the mask.
    apply(s.folder, s.entry, ShownName(s.rawPath()), false);
}

void KansixRun::stepListed()
{
    if (m_index >= m_listed.size()) {
        // Names that are not UTF-8 are missing from the list: they follow it,
        // chosen by the mask alone.
        for (auto it = m_undecodable.constBegin(); it != m_undecodable.constEnd(); ++it) {
            // Keys already handled through a listed name are passed over. One key is taken per
            // step and then the method returns, which gives cancel a chance between them; when no
            // key is left, the loop falls through to finish.
            if (m_undecodableDone.contains(it.key()))
                continue;
            m_undecodableDone.insert(it.key());
            for (const FolderEntry& entry : *it)
                if (!entry.utf8)
                    apply(m_folder, entry, ShownName(entry.raw), false);
            return;
        }
        finish();
        return;
    }
    const ListedFile& item = m_listed[m_index++];
    bool chosen = false;
    const auto it = m_undecodable.constFind(item.name);
    // The usual case: each entry with this name is valid UTF-8, so encoding the text gives the raw
    // name back.
    if (it == m_undecodable.constEnd()) {
        FolderEntry entry;
        entry.raw = QFile::encodeName(item.name);
        entry.name = item.name;
        chosen = apply(m_folder, entry, ShownName(item.name), item.selected);
    } else if (!m_undecodableDone.contains(item.name)) {
        // Every name behind this text, once.
        m_undecodableDone.insert(item.name);
        for (const FolderEntry& entry : *it)
            chosen = apply(m_folder, entry, ShownName(entry.raw), item.selected) || chosen;
    }
    // Only the first chosen file is shown by line number.
    if (chosen && m_in.operation == KansixOperation::Lines)
        m_stopped = true;
}

void KansixRun::runToEnd()
{
    while (step()) {
    }
}

void KansixRun::skip(const QString& why, const QString& shown)
{
    m_sink.skipped(why + QStringLiteral("  (") + shown + QLatin1Char(')'));
    ++m_skippedCount;
}

// A name that is not UTF-8 still counts as chosen and returns true, though it is only reported as
// skipped. FindNames needs no path to the file, so it is answered first and can match such names
// too.
bool KansixRun::apply(const QString& folder, const FolderEntry& entry, const QString& shown, bool selected)
{
    const KansixOperation op = m_in.operation;
    if (op == KansixOperation::FindNames) {
        // Every listed file: the selection rule does not apply here.
        if (!m_in.searchText.isEmpty() && LowerCaseFi(entry.name).contains(LowerCaseFi(m_in.searchText))) {
            m_sink.outputLine(shown);
            ++m_matchCount;
        }
        return true;
    }
    if (!FileSelected(entry.name, m_in.mask, selected))
        return false;
    if (!entry.utf8)
        skip(QStringLiteral("Nimi ei ole UTF-8-muodossa, ohitettu"), shown);
    else
        applyChosen(folder, entry.name, shown);
    return true;
}

void KansixRun::applyChosen(const QString& folder, const QString& name, const QString& shown)
{
    const QString path = joinPath(folder, name);
    const KansixOperation op = m_in.operation;
    switch (op) {
    case KansixOperation::Find:
        m_matchCount += m_search->find(path, shown, m_sink);
        break;
    case KansixOperation::Replace: {
        const ReplaceOutcome outcome = ReplaceInFile(path, m_in.replace, !m_in.dryRun);
        // These two outcomes are counted here because they do not pass through skip, which counts
        // the other files left alone.
        if (outcome.status == ReplaceStatus::Link || outcome.status == ReplaceStatus::HardLink)
            ++m_skippedCount;
        m_matchCount += ReportReplacement(outcome, shown, m_sink);
        break;
    }
    case KansixOperation::RepFilStr: {
        const NameReplacement r = ReplaceInName(name, m_in.replace.oldText, m_in.replace.newText);
        // Matches are counted apart from renames: replacing a text with itself counts the name but
        // leaves it as it is, and a replacement that would leave an empty name is counted and not
        // carried out.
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
        const QString shownName = ShownName(name);
        if (m_in.dryRun) {
            // exists follows a link and is false when its target is gone, so isSymLink is asked as
            // well: a dangling link also occupies the name.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                m_sink.notice(QStringLiteral("* Fresh file found, no copy *"));
            else
                m_sink.outputLine(shownName + QStringLiteral("  "));
            break;
        }
        QString error;
        // A break in here leaves only the inner switch, so the name is written below both for a
        // copied file and for one that already existed. A failure returns instead, and m_stopped
        // keeps the remaining files from being tried.
        switch (CopyIfAbsent(path, target, m_copiedCount, &error)) {
        case CopyResult::Copied:
            break;
        case CopyResult::Exists:
            m_sink.notice(QStringLiteral("* Fresh file found, no copy *"));
            break;
        case CopyResult::Failed:
            m_sink.message(error, true);
            m_stopped = true;
            return;
        }
        m_sink.outputLine(shownName + QStringLiteral("  "));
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
}

void KansixRun::rename(const QString& folder, const QString& name, const QString& shown, const QString& newName)
{
    // The check comes before the path is joined, so a new name that is not a plain file name
    // cannot lead the rename into another folder. It also comes before the dry run's line, so a
    // dry run reports the same refusal.
    if (!IsPlainFileName(newName)) {
        m_sink.message(QStringLiteral("Ei onnistu: ") + shown);
        return;
    }
    const QString target = joinPath(folder, newName);
    if (m_in.dryRun) {
        m_sink.outputLine(shown + QStringLiteral(" -> ") + ShownName(newName));
        return;
    }
    // Any result but Renamed, a target name already in use among them, is reported for this file
    // alone; the run goes on with the next.
    if (RenameNoReplace(joinPath(folder, name), target) != RenameResult::Renamed) {
        m_sink.message(QStringLiteral("Ei onnistu: ") + shown);
        return;
    }
    if (m_walk && m_in.operation == KansixOperation::RepFilStr)
        m_sink.outputLine(ShownName(target));
}

void KansixRun::finish()
{
    if (m_finished)
        return;
    // Set before the early return below, so a dry run without a report still counts as finished.
    // The two replace operations are exempt from that return because they count matches, which a
    // dry run finds as well.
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
