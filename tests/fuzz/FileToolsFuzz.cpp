// Any file the file tools read: its lines give the file back byte for byte,
// a replacement touches nothing but the replaced text, the file on disk is
// judged as the bytes in memory are, the search that looks at bytes first
// finds what a line-by-line search finds, and a name of these bytes is shown
// on one line.
#include "FuzzSupport.h"

#include <algorithm>

#include "core/TextUtils.h"
#include "tools/filetools/FileOps.h"
#include "tools/filetools/FolderEntries.h"
#include "tools/filetools/KansixSink.h"
#include "tools/filetools/TextLines.h"

namespace {
QList<QByteArray> lineEnds(const QByteArray& bytes, bool bom)
{
    QList<QByteArray> ends;
    for (const RawLine& line : SplitRawLines(bytes, bom))
        ends << line.end;
    return ends;
}

// The search's rule, every line decoded and compared.
QStringList plainFind(const QString& path, const QString& searchText)
{
    QStringList out;
    TextProbe probe;
    if (!ProbeFile(path, probe))
        return out;
    const QString needle = LowerCaseFi(searchText);
    bool holds = false;
    ForEachLine(path, probe, [&](const TextLine& line) {
        const QString text = probe.hasNul ? line.text : PrintableLine(line.text);
        if (!LowerCaseFi(text).contains(needle))
            return true;
        holds = true;
        if (!probe.hasNul)
            out << text << QStringLiteral("  (f)");
        return !probe.hasNul;
    });
    if (probe.hasNul && holds)
        out << QStringLiteral("Binääritiedosto, jossa merkkijono on  (f)");
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const TextProbe probe = ProbeText(bytes);
    QByteArray joined = probe.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const RawLine& line : SplitRawLines(bytes, probe.bom))
        joined += line.bytes + line.end;
    if (joined != bytes)
        fuzz::Fail("the lines do not give the file back");

    // Exact case in one half of the inputs, any case in the other.
    const Replacement replacement{QStringLiteral("ä"), QStringLiteral("<>"), size % 2 == 1};
    const ReplaceOutcome outcome = ReplaceInBytes(bytes, replacement);
    if (probe.hasNul != (outcome.status == ReplaceStatus::Binary))
        fuzz::Fail("a file with NUL bytes is binary, and only such a file");
    if (outcome.status == ReplaceStatus::Changed) {
        if (lineEnds(outcome.bytes, probe.bom) != lineEnds(bytes, probe.bom))
            fuzz::Fail("a replacement moved a line end");
        for (const QString& line : outcome.changedLines)
            if (line.contains(replacement.oldText))
                fuzz::Fail("a changed line still holds the old text");
    } else if (!outcome.bytes.isEmpty()) {
        fuzz::Fail("an unchanged file has new content");
    }

    const QString path = fuzz::WriteScratch("filetools.txt", bytes);
    if (ReplaceInFile(path, replacement, false).status != outcome.status)
        fuzz::Fail("the file on disk is judged unlike its bytes");
    RecordingSink sink;
    const int found = FindInFile(path, QStringLiteral("f"), QStringLiteral("ÄI"), sink);
    if (sink.output.size() != (probe.hasNul ? found : 2 * found))
        fuzz::Fail("a search line without its file name");
    // Words from the input itself, so that the search finds something.
    for (const QString& word : {QStringLiteral("ÄI"), QString::fromUtf8(bytes.left(3)),
                                FromCp1252(bytes.mid(qsizetype(size / 2), 2)).toUpper()}) {
        if (word.isEmpty())
            continue;
        RecordingSink fast;
        FindInFile(path, QStringLiteral("f"), word, fast);
        if (fast.output != plainFind(path, word))
            fuzz::Fail("the search that looks at bytes first finds other lines");
    }

    const QString shown = ShownName(bytes);
    for (QChar c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            fuzz::Fail("a shown name holds a control character");
    const QString text = QString::fromUtf8(bytes);
    const bool plain = IsUtf8Name(bytes) && std::none_of(text.begin(), text.end(), [](QChar c) {
                           return c.unicode() < 32 || c.unicode() == 127;
                       });
    if (plain ? shown != text : !(shown.size() >= 2 && shown.startsWith(u'"') && shown.endsWith(u'"')))
        fuzz::Fail("a name is quoted without need, or not when it must be");
    ShowLineByNumber(path, 2, sink);
    FindLineNumbers(path, QStringLiteral("a"), sink);
    QFile::remove(path);
    return 0;
}
