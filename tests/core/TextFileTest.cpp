#include "core/TextFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <string>

using testsupport::TempDir;

namespace {

TEST(TextFile, EveryByteValueSurvivesReadAndWrite)
{
    TempDir dir;
    QByteArray line;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r')
            line.append(char(b));
    const QByteArray original = line + "\r\n" + line + "\r\nlast\r\n";
    dir.write(QStringLiteral("all.txt"), original);
    const TextFileContent content = ReadTextFile(dir.file(QStringLiteral("all.txt")));
    ASSERT_TRUE(content.ok);
    EXPECT_EQ(content.encoding, TextEncoding::Windows1252);
    ASSERT_EQ(content.lines.size(), 3);
    EXPECT_EQ(content.lines[0].size(), 254);
    EXPECT_EQ(content.lines[0][0xE4 - 2], QChar(u'ä')); // bytes 10 and 13 are not in the line
    ASSERT_TRUE(WriteTextLines(dir.file(QStringLiteral("back.txt")), content.lines).isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("back.txt")), original);
}

TEST(TextFile, ReadingByLinesMatchesReadingTheWholeText)
{
    QByteArray everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += char(b);
    const QByteArray cases[] = {
        "",
        "\n",
        "a",
        "a\r\nb\r\n",
        "a\n\nb",
        "x\r",
        "\r\n\r\n",
        "P\xE4iv\xE4\r\n\x80\x81\x9F\n",            // Windows-1252 and its open bytes
        "\xC3\xA4\r\n\xE2\x82\xAC\n",               // UTF-8
        "\xEF\xBB\xBF\xC3\xA4\n",                   // UTF-8 with BOM
        "\xEF\xBB\xBF\xE4\n",                       // a BOM over Windows-1252
        "\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80", // overlong, surrogate, past U+10FFFF
        "\xE2\x82",                                 // cut short
        everyByte,
    };
    TempDir dir;
    for (const QByteArray& bytes : cases) {
        // Read from a file in pieces of every small size, so that each case
        // straddles the end of a piece everywhere.
        dir.write(QStringLiteral("case.txt"), bytes);
        for (qsizetype piece = 1; piece <= 5; ++piece) {
            const TextFileContent read = ReadTextFileInPieces(dir.file(QStringLiteral("case.txt")), piece);
            TextEncoding expectedEncoding = TextEncoding::Utf8;
            EXPECT_EQ(read.lines, DecodeLines(bytes, &expectedEncoding)) << bytes.toHex().toStdString() << " " << piece;
            EXPECT_EQ(read.encoding, expectedEncoding) << bytes.toHex().toStdString() << " " << piece;
            EXPECT_EQ(read.crlf, UsesCrLf(bytes)) << bytes.toHex().toStdString() << " " << piece;
        }
        TextEncoding whole = TextEncoding::Utf8, byLines = TextEncoding::Utf8;
        const QStringList expected = SplitLines(DecodeText(bytes, &whole));
        EXPECT_EQ(DecodeLines(bytes, &byLines), expected) << bytes.toHex().toStdString();
        EXPECT_EQ(byLines, whole) << bytes.toHex().toStdString();
    }
    // The invalid forms are Windows-1252, character for byte.
    EXPECT_EQ(DecodeText("\xC0\xAF"), QString::fromUtf16(u"\u00C0\u00AF"));
    EXPECT_EQ(DecodeText("\x80\x81"), QString::fromUtf16(u"\u20AC\u0081"));
    // A BOM after the file's own is a character of the text.
    EXPECT_EQ(DecodeLines("\xEF\xBB\xBF\xEF\xBB\xBFx\n"), QStringList{QChar(0xFEFF) + QStringLiteral("x")});
    EXPECT_EQ(DecodeLines("a\n\xEF\xBB\xBF\xC3\xA4\n").value(1), QChar(0xFEFF) + QStringLiteral("ä"));
}

// Files are read in pieces; what straddles the end of a piece (a UTF-8
// sequence, a CR LF, a BOM, a line longer than a piece) reads as the whole
// bytes do.
TEST(TextFile, ReadingAFileInPiecesMatchesReadingItWhole)
{
    constexpr qsizetype piece = 256 * 1024;
    const QByteArray endings[] = {
        "\xC3\xA4\n",         // a two-byte letter
        "\xE2\x82\xAC\r\n",   // the euro sign, CR LF
        "\xF0\x9F\x98\x80\n", // four bytes
        "\r\n",
        "\xE4\n",   // Windows-1252 after all
        "\xE2\x82", // cut short at the end of the file
        "a\0b\n",   // a NUL far from the start
    };
    QList<QByteArray> files;
    for (const QByteArray& end : endings)
        for (qsizetype before : {piece - 3, piece - 2, piece - 1, piece, piece + 1}) {
            QByteArray lines(before, 'x');
            for (qsizetype at = 100; at < before; at += 101)
                lines[at] = '\n';
            files << lines + end << "\xEF\xBB\xBF" + lines + end;
        }
    files << QByteArray(3 * piece, 'y') + "\r\nz"
          << "\xEF\xBB"
          << "\xEF\xBB\xBF" << QByteArray();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("piece.txt"));
    for (const QByteArray& bytes : files) {
        dir.write(QStringLiteral("piece.txt"), bytes);
        const TextFileContent read = ReadTextFile(path);
        TextEncoding whole = TextEncoding::Utf8;
        const QStringList expected = DecodeLines(bytes, &whole);
        const std::string tail = bytes.right(12).toHex().toStdString() + " of " + std::to_string(bytes.size());
        ASSERT_TRUE(read.ok) << tail;
        EXPECT_EQ(read.lines, expected) << tail;
        EXPECT_EQ(read.encoding, whole) << tail;
        EXPECT_EQ(read.crlf, UsesCrLf(bytes)) << tail;
        EXPECT_EQ(read.binary, bytes.contains('\0')) << tail;
    }
}

// Large files are written in pieces too: the bytes are the ones EncodeLines
// gives, the choice of encoding made over the whole text.
TEST(TextFile, WritingInPiecesGivesTheWholeTextsBytes)
{
    QStringList lines;
    for (int i = 0; i < 40000; ++i)
        lines << QStringLiteral("P\u00E4iv\u00E4 %1 \u20AC").arg(i);
    QStringList outsideCodePage = lines;
    outsideCodePage.last() += QChar(0x263A); // only at the very end
    const struct {
        QStringList lines;
        TextFormat format;
    } cases[] = {
        {lines, {TextEncoding::Windows1252, true}},
        {outsideCodePage, {TextEncoding::Windows1252, true}},
        {lines, {TextEncoding::Utf8, false}},
        {lines, {TextEncoding::Utf8Bom, true}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        ASSERT_EQ(WriteTextLines(dir.file(QStringLiteral("big.txt")), c.lines, c.format), QString());
        const QByteArray written = dir.read(QStringLiteral("big.txt"));
        EXPECT_GT(written.size(), 256 * 1024);
        EXPECT_EQ(written, EncodeLines(c.lines, c.format));
        EXPECT_EQ(ReadTextLines(dir.file(QStringLiteral("big.txt"))), c.lines);
    }
    EXPECT_TRUE(EncodeLines(outsideCodePage).startsWith("\xEF\xBB\xBF"));
}

// A first line opening with the BOM's character keeps it in every form.
TEST(TextFile, FirstLineOpeningWithTheBomCharacterKeepsIt)
{
    const QStringList lines{QChar(0xFEFF) + QStringLiteral("x"), QStringLiteral("y")};
    for (const TextEncoding form : {TextEncoding::Windows1252, TextEncoding::Utf8, TextEncoding::Utf8Bom})
        EXPECT_EQ(DecodeLines(EncodeLines(lines, {form, true})), lines) << int(form);
}

TEST(TextFile, LoneCarriageReturnStaysInItsLine)
{
    TempDir dir;
    const QByteArray original("a\rb\r\nc\r\n");
    dir.write(QStringLiteral("cr.txt"), original);
    const QStringList lines = ReadTextLines(dir.file(QStringLiteral("cr.txt")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("a\rb"));
    ASSERT_TRUE(WriteTextLines(dir.file(QStringLiteral("cr.txt")), lines).isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("cr.txt")), original);
}

TEST(TextFile, AcceptsLfOnlyAndUtf8)
{
    TempDir dir;
    dir.write(QStringLiteral("lf.txt"), QByteArray("yksi\nkaksi\n\xE4iti"));
    EXPECT_EQ(ReadTextLines(dir.file(QStringLiteral("lf.txt"))),
              (QStringList{QStringLiteral("yksi"), QStringLiteral("kaksi"), QStringLiteral("äiti")}));

    dir.write(QStringLiteral("u8.txt"), QByteArray("P\xC3\xA4iv\xC3\xA4\r\n"));
    TextFileContent u8 = ReadTextFile(dir.file(QStringLiteral("u8.txt")));
    EXPECT_EQ(u8.encoding, TextEncoding::Utf8);
    EXPECT_EQ(u8.lines, QStringList{QStringLiteral("Päivä")});

    dir.write(QStringLiteral("bom.txt"), QByteArray("\xEF\xBB\xBFok\r\n"));
    EXPECT_EQ(ReadTextLines(dir.file(QStringLiteral("bom.txt"))), QStringList{QStringLiteral("ok")});

    // Written back, representable text becomes Windows-1252 with CR LF.
    ASSERT_TRUE(WriteTextLines(dir.file(QStringLiteral("u8.txt")), u8.lines).isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("u8.txt")), QByteArray("P\xE4iv\xE4\r\n"));
}

TEST(TextFile, TextOutsideTheCodePageIsNotLost)
{
    TempDir dir;
    const QStringList lines{QStringLiteral("Tapaaminen ☎ 東京"), QStringLiteral("€ ok")};
    ASSERT_TRUE(WriteTextLines(dir.file(QStringLiteral("wide.txt")), lines).isEmpty());
    EXPECT_TRUE(dir.read(QStringLiteral("wide.txt")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadTextLines(dir.file(QStringLiteral("wide.txt"))), lines);
}

TEST(TextFile, TextOpeningWithBomCharactersReadsBackTheSame)
{
    // "ï»¿" in Windows-1252 is the BOM's bytes; a BOM with bytes that are not
    // UTF-8 is read as Windows-1252 without it.
    TempDir dir;
    const QByteArray bytes("\xEF\xBB\xBF\xEF\xBB\xBF\xBFP");
    const QStringList lines = SplitLines(DecodeText(bytes));
    ASSERT_TRUE(WriteTextLines(dir.file(QStringLiteral("b.txt")), lines).isEmpty());
    EXPECT_EQ(ReadTextLines(dir.file(QStringLiteral("b.txt"))), lines);
}

TEST(TextFile, ReplacesTheFileWholeByRename)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("r.txt"));
    dir.write(QStringLiteral("r.txt"), QByteArray("old\r\n"));
    // A second name for the old file: an in-place rewrite would change it too.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.file(QStringLiteral("witness.txt"))).constData()),
              0);
    ASSERT_TRUE(WriteTextLines(path, {QStringLiteral("new")}).isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("r.txt")), QByteArray("new\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("witness.txt")), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST(TextFile, FailedWriteIsReportedAndLeavesNothing)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("missing/folder/x.txt"));
    EXPECT_FALSE(WriteTextLines(path, {QStringLiteral("x")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(ReadTextFile(path).ok);
    EXPECT_TRUE(ReadTextLines(path).isEmpty());
}

TEST(TextFile, EmptyFileHasNoLines)
{
    TempDir dir;
    dir.write(QStringLiteral("e.txt"), QByteArray());
    const TextFileContent c = ReadTextFile(dir.file(QStringLiteral("e.txt")));
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.lines.isEmpty());
}

} // namespace
