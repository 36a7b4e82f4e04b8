/*
 * Checks the byte-level text handling under the file tools: cutting bytes into lines, telling
 * UTF-8 from Windows-1252, and replacing text in place. The rule behind the tests is that no byte
 * may be lost or altered unless it was asked for. Tables fix the known edge cases, while random
 * input with fixed seeds looks for the others and fails the same way on each run. The splitter and
 * the prober are fed in pieces as well as whole, since their answers must not depend on where a
 * chunk ends.
 */
#include "tools/filetools/TextLines.h"
#include "tools/filetools/FileOps.h"

#include "support/TestSupport.h"

#include <QRandomGenerator>

namespace {

// Puts each line back together with its own end, so the result equals the input only if the
// splitter kept every byte.
QByteArray joined(const QList<RawLine>& lines)
{
    QByteArray all;
    for (const RawLine& l : lines)
        all += l.bytes + l.end;
    return all;
}

TEST(LineSplitter, EndsLinesAtLfCrLfAndCrAndKeepsTheLastLine)
{
    struct Case {
        QByteArray input;
        QList<QByteArray> lines;
        QList<QByteArray> ends;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}, {"\n", "\n"}},
        {"a\r\nb\r\n", {"a", "b"}, {"\r\n", "\r\n"}},
        {"a\rb\r", {"a", "b"}, {"\r", "\r"}},
        {"a\r\rb", {"a", "", "b"}, {"\r", "\r", ""}},
        {"a\n\r\nb", {"a", "", "b"}, {"\n", "\r\n", ""}},
        {"last without end", {"last without end"}, {""}},
        {"\n", {""}, {"\n"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        // Every chunk size must give the same lines, a CR LF split between
        // two chunks included.
        for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(3), c.input.size() + 1}) {
            QList<RawLine> got;
            LineSplitter splitter(false);
            const auto keep = [&](const RawLine& l) {
                got << l;
                return true;
            };
            for (qsizetype i = 0; i < c.input.size(); i += chunk)
                splitter.feed(c.input.constData() + i, std::min(chunk, c.input.size() - i), keep);
            // A last line without an end, or a final CR that might still have been followed by LF,
            // can only be settled once the input is known to be over.
            splitter.finish(keep);
            // Stops the test on a wrong count, because the loop below indexes the expected lists
            // with the positions of the received lines.
            ASSERT_EQ(got.size(), c.lines.size()) << c.input.toStdString() << " chunk " << chunk;
            for (qsizetype i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].bytes, c.lines[i]) << c.input.toStdString() << " chunk " << chunk;
                EXPECT_EQ(got[i].end, c.ends[i]) << c.input.toStdString() << " chunk " << chunk;
            }
        }
    }
}

TEST(LineSplitter, EveryByteComesBackForRandomInput)
{
    QRandomGenerator rng(18);
    // BF is not among these bytes, so random input can never begin with a UTF-8 BOM of its own,
    // and only the one added below has to disappear.
    const char alphabet[] = {'a', '\r', '\n', '\0', char(0xE4), char(0xC3), char(0xA4), char(0xEF), char(0xBB)};
    for (int round = 0; round < 300; ++round) {
        QByteArray input;
        const int size = rng.bounded(200);
        for (int i = 0; i < size; ++i)
            input.append(alphabet[rng.bounded(int(sizeof alphabet))]);
        const bool bom = round % 2 == 0;
        const QByteArray withBom = bom ? QByteArray("\xEF\xBB\xBF") + input : input;
        EXPECT_EQ(joined(SplitRawLines(withBom, bom)), input);
    }
}

TEST(LineSplitter, LongLinesComeInPiecesCutBeforeACharacter)
{
    // "ä" in UTF-8 is two bytes; a cut at 5 would fall inside the third one.
    const QByteArray line = QByteArray("a") + QByteArray("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4") + "\n";
    QList<RawLine> pieces;
    // With a limit of 4 the first four bytes are a, C3, A4 and C3, which would split the second
    // "ä". The piece must end earlier, or decoding it would give a replacement character.
    LineSplitter splitter(false, 4);
    const auto keep = [&](const RawLine& l) {
        pieces << l;
        return true;
    };
    splitter.feed(line.constData(), line.size(), keep);
    splitter.finish(keep);
    EXPECT_EQ(joined(pieces), line);
    for (const RawLine& p : pieces)
        EXPECT_FALSE(QString::fromUtf8(p.bytes).contains(QChar::ReplacementCharacter)) << p.bytes.toStdString();
}

TEST(TextProbe, DecidesTheEncodingAsTheTextLayerDoes)
{
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
        bool bom;
        bool nul;
    };
    // UTF-8 is chosen only when the whole input is valid and holds something beyond ASCII, or
    // starts with a BOM. One bad sequence turns the answer to Windows-1252, even after a BOM.
    const Case cases[] = {
        {"plain ascii\r\n", TextEncoding::Windows1252, false, false},
        {"p\xE4iv\xE4", TextEncoding::Windows1252, false, false},
        {"P\xC3\xA4iv\xC3\xA4", TextEncoding::Utf8, false, false},
        {"\xEF\xBB\xBFok", TextEncoding::Utf8, true, false},
        {"\xEF\xBB\xBFp\xE4iv\xE4", TextEncoding::Windows1252, true, false}, // a BOM over Windows-1252
        {"\xC3\xA4 then \xE4", TextEncoding::Windows1252, false, false},     // not valid UTF-8 as a whole
        {"\xC0\xAF", TextEncoding::Windows1252, false, false},               // overlong form
        {"\xED\xA0\x80", TextEncoding::Windows1252, false, false},           // a surrogate
        {"ends inside \xC3", TextEncoding::Windows1252, false, false},
        {QByteArray("bin\0ary", 7), TextEncoding::Windows1252, false, true},
    };
    for (const Case& c : cases) {
        const TextProbe whole = ProbeText(c.bytes);
        EXPECT_EQ(whole.encoding, c.encoding) << c.bytes.toStdString();
        EXPECT_EQ(whole.bom, c.bom) << c.bytes.toStdString();
        EXPECT_EQ(whole.hasNul, c.nul) << c.bytes.toStdString();
        // The text layer reads the same text.
        TextEncoding layer;
        DecodeText(c.bytes, &layer);
        // The text layer has a separate value for UTF-8 with a BOM, while the probe reports the
        // BOM as a flag, so the two are brought to one form before comparing.
        EXPECT_EQ(layer == TextEncoding::Utf8Bom ? TextEncoding::Utf8 : layer, c.encoding) << c.bytes.toStdString();
        // Byte by byte gives the same answer as all at once.
        TextProber prober;
        for (char b : c.bytes)
            prober.feed(&b, 1);
        EXPECT_EQ(prober.result().encoding, c.encoding) << c.bytes.toStdString();
    }
}

TEST(ReplaceInBytes, RandomInputChangesOnlyTheReplacedText)
{
    // Replacing "ab" by "Y" and back by plain bytes must give the input: no
    // line end, letter or odd byte elsewhere may move.
    QRandomGenerator rng(1818);
    // There is no Y here, so turning Y back into "ab" cannot touch a byte that came from the
    // input. Bytes such as 81, which Windows-1252 leaves undefined, and FF, which UTF-8 never
    // uses, would be damaged by a careless decode and encode.
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', char(0xE4), char(0x81), char(0xC3), char(0xA4), char(0xFF)};
    const Replacement replacement{QStringLiteral("ab"), QStringLiteral("Y"), false};
    for (int round = 0; round < 500; ++round) {
        QByteArray input;
        const int size = rng.bounded(120);
        for (int i = 0; i < size; ++i)
            input.append(alphabet[rng.bounded(int(sizeof alphabet))]);
        const ReplaceOutcome out = ReplaceInBytes(input, replacement);
        if (input.contains("ab")) {
            ASSERT_EQ(out.status, ReplaceStatus::Changed) << input.toStdString();
            EXPECT_EQ(QByteArray(out.bytes).replace("Y", "ab"), input);
        } else {
            EXPECT_EQ(out.status, ReplaceStatus::Unchanged) << input.toStdString();
        }
    }
}

} // namespace
