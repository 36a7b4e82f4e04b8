// The text layer: any bytes decode, and lines encode again without loss.
#include "FuzzSupport.h"

#include "core/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    TextEncoding encoding = TextEncoding::Windows1252;
    const QString text = DecodeText(bytes, &encoding);
    const QStringList lines = SplitLines(text);
    TextEncoding lineEncoding = TextEncoding::Windows1252;
    if (DecodeLines(bytes, &lineEncoding) != lines || lineEncoding != encoding)
        fuzz::Fail("reading by lines differs from reading the whole text");
    // Whatever was read comes back the same when read again.
    for (const TextEncoding form : {TextEncoding::Windows1252, TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
        const QByteArray written = EncodeLines(lines, {form, true});
        if (SplitLines(DecodeText(written)) != lines)
            fuzz::Fail("lines change over a write and a read");
    }
    bool lossless = false;
    FromCp1252(ToCp1252(text, &lossless));

    // A file read in pieces reads as the whole bytes do, wherever a piece ends.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::Fail("cannot write the fuzz file");
    file.close();
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 7;
    const TextFileContent read = ReadTextFileInPieces(path, piece);
    if (!read.ok || read.lines != lines || read.encoding != encoding || read.crlf != UsesCrLf(bytes) ||
        read.binary != bytes.contains('\0'))
        fuzz::Fail("reading a file in pieces differs from reading its bytes whole");
    return 0;
}
