// The search in files looks at the raw bytes first and decodes only files that
// may hold the text. What it finds must be what a line-by-line search finds:
// the plain search below is that rule written out, run over a sweep of files
// and words.
#include "tools/filetools/FileOps.h"
#include "tools/filetools/KansixSink.h"
#include "tools/filetools/TextLines.h"

#include "core/TextUtils.h"
#include "support/TestSupport.h"

#include <QFile>

using testsupport::TempDir;
using namespace Qt::StringLiterals;

namespace {

// Every line decoded and compared, as the search did before it looked at bytes.
int PlainFindInFile(const QString& path, const QString& shown, const QString& searchText, KansixSink& sink)
{
    if (searchText.isEmpty() || !IsRegularFile(path))
        return 0;
    TextProbe probe;
    if (!ProbeFile(path, probe))
        return 0;
    const QString needle = LowerCaseFi(searchText);
    const QString suffix = u"  ("_s + shown + u")"_s;
    if (probe.hasNul) {
        bool holds = false;
        ForEachLine(path, probe, [&](const TextLine& line) {
            holds = LowerCaseFi(line.text).contains(needle);
            return !holds;
        });
        if (holds)
            sink.outputLine(u"Binääritiedosto, jossa merkkijono on"_s + suffix);
        return holds ? 1 : 0;
    }
    int found = 0;
    ForEachLine(path, probe, [&](const TextLine& line) {
        const QString text = PrintableLine(line.text);
        if (LowerCaseFi(text).contains(needle)) {
            sink.outputLine(text);
            sink.outputLine(suffix);
            ++found;
        }
        return true;
    });
    return found;
}

QByteArray encoded(const QString& text, bool utf8)
{
    if (utf8)
        return text.toUtf8();
    bool lossless = false;
    const QByteArray bytes = ToCp1252(text, &lossless);
    return lossless ? bytes : QByteArray();
}

// Lines that hold the words in both cases, next to line ends, control bytes
// and other letters that share bytes with the Finnish ones.
const QStringList kLines{
    u"Äiti ja ISÄ menivät kauppaan"_s,
    u"äITI, isä; Åke ja Örkki"_s,
    u"über Ülle ünd"_s,
    u"ei mitään tässä"_s,
    u"Ąą Ĥĥ Ŀ ä-kirjain € 5"_s,
    u"tabi\tväli ja ~tilde"_s,
    u"loppu ilman rivinvaihtoa äiti"_s,
    u"ä\u0001iti katkaistu ohjausmerkillä"_s,
    u"DEL\u007Fmerkki äIti"_s,
    u"ÉCOLE école"_s,
};

const QStringList kWords{
    u"äiti"_s, u"ÄITI"_s, u"isä"_s, u"ISÄ"_s,   u"åke"_s,      u"ÖRKKI"_s,  u"ü"_s,      u"Ü"_s,       u"ą"_s,
    u"Ĥ"_s,    u"€"_s,    u"ł"_s,   u"école"_s, u"ÉCOLE"_s,    u"\t"_s,     u"i ja"_s,   u"ä-k"_s,     u"tilde"_s,
    u"a"_s,    u" "_s,    u"~"_s,   u"aa"_s,    u"rivinvai"_s, u"merkki"_s, u"ohjaus"_s, u"e\u00A0"_s,
};

struct Variant {
    const char* what;
    bool utf8;
    bool bom;
    QByteArray end;
    bool nul;
};

TEST(FileSearch, FindsWhatALineByLineSearchFinds)
{
    const Variant variants[] = {
        {"Windows-1252, CR LF", false, false, "\r\n", false},  {"Windows-1252, LF", false, false, "\n", false},
        {"Windows-1252, CR", false, false, "\r", false},       {"UTF-8, CR LF", true, false, "\r\n", false},
        {"UTF-8 with BOM, LF", true, true, "\n", false},       {"UTF-8, CR", true, false, "\r", false},
        {"BOM over Windows-1252", false, true, "\r\n", false}, {"binary, Windows-1252", false, false, "\n", true},
        {"binary, UTF-8", true, false, "\r\n", true},
    };
    TempDir dir;
    int pairsWithLines = 0;
    for (const Variant& v : variants) {
        // One file per line and a file of all lines, so that a word is alone or among others.
        QList<QByteArray> files;
        QByteArray all;
        for (const QString& line : kLines) {
            const QByteArray bytes = encoded(line, v.utf8);
            if (bytes.isEmpty())
                continue;
            files << (v.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + bytes + v.end;
            all += bytes + v.end;
        }
        all.chop(v.end.size()); // the last line without its end
        if (v.nul)
            all.insert(3, '\0');
        files << (v.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + all;
        for (qsizetype f = 0; f < files.size(); ++f) {
            dir.write(u"f.txt"_s, files[f]);
            const QString path = dir.file(u"f.txt"_s);
            for (const QString& word : kWords) {
                SCOPED_TRACE(QStringLiteral("%1, file %2, word \"%3\"")
                                 .arg(QLatin1String(v.what))
                                 .arg(f)
                                 .arg(word)
                                 .toStdString());
                RecordingSink plain, fast;
                const int expected = PlainFindInFile(path, u"f.txt"_s, word, plain);
                EXPECT_EQ(FindInFile(path, u"f.txt"_s, word, fast), expected);
                EXPECT_EQ(fast.output, plain.output);
                pairsWithLines += expected > 0;
            }
        }
    }
    // The sweep is worth its name only when many of its searches find lines.
    EXPECT_GT(pairsWithLines, 100);
}

TEST(FileSearch, LargeFilesAreLookedAtInChunks)
{
    // Past the size read whole, with the word across the first chunk boundary,
    // and a control byte inside a word, which only a line by line search sees through.
    QByteArray big;
    while (big.size() < (1 << 20) - 100)
        big += "tavallinen rivi ilman sanaa, \xC4IT\xCD\r\n";
    // The word's line starts two bytes before the boundary.
    big += QByteArray((1 << 20) - 2 - big.size() - 2, 'y') + "\r\n";
    big += "\xE4iti rajalla\r\n";
    while (big.size() < (4 << 20) + 4096)
        big += "toinen rivi ilman\r\n";
    big += "\xE4\x02iti\r\nviimeinen \xC4iti";
    TempDir dir;
    dir.write(u"big.txt"_s, big);
    const QString path = dir.file(u"big.txt"_s);
    for (const QString& word : {u"ÄITÍ"_s, u"ti raja"_s, u"ei ole"_s}) {
        SCOPED_TRACE(word.toStdString());
        RecordingSink plain, fast;
        const int expected = PlainFindInFile(path, u"big.txt"_s, word, plain);
        EXPECT_EQ(FindInFile(path, u"big.txt"_s, word, fast), expected);
        EXPECT_EQ(fast.output, plain.output);
    }
    RecordingSink sink;
    EXPECT_EQ(FindInFile(path, u"big.txt"_s, u"ÄITI"_s, sink), 3);
    EXPECT_EQ(sink.output, (QStringList{u"äiti rajalla"_s, u"  (big.txt)"_s, u"äiti"_s, u"  (big.txt)"_s,
                                        u"viimeinen Äiti"_s, u"  (big.txt)"_s}));
}

} // namespace
