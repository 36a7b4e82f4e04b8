// Any file the file tools read: its lines give the file back byte for byte,
// a replacement touches nothing but the replaced text, and the file on disk is
// judged as the bytes in memory are.
#include "FuzzSupport.h"

#include "tools/filetools/FileOps.h"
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
    ShowLineByNumber(path, 2, sink);
    FindLineNumbers(path, QStringLiteral("a"), sink);
    QFile::remove(path);
    return 0;
}
