#include "core/TextFile.h"

#include "core/AtomicFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char kCodePage[] = "windows-1252";

const QByteArray kBom("\xEF\xBB\xBF");

bool hasHighBytes(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // the conversion is lazy: run it
    return !utf8.hasError();
}
} // namespace

QString FromCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QByteArray ToCp1252(const QString& text, bool* lossless)
{
    QStringEncoder encoder(kCodePage);
    QByteArray out = encoder.encode(text);
    if (lossless)
        *lossless = !encoder.hasError();
    return out;
}

QString DecodeText(const QByteArray& bytes, TextEncoding* encoding)
{
    const auto result = [encoding](TextEncoding e, QString text) {
        if (encoding)
            *encoding = e;
        return text;
    };
    // A BOM promises UTF-8; bytes that break the promise are Windows-1252,
    // so that no character is replaced (and lost at the next write).
    if (bytes.startsWith(kBom)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(3);
        if (validUtf8(rest))
            return result(TextEncoding::Utf8Bom, QString::fromUtf8(rest));
        return result(TextEncoding::Windows1252, FromCp1252(rest.toByteArray()));
    }
    if (hasHighBytes(bytes) && validUtf8(bytes))
        return result(TextEncoding::Utf8, QString::fromUtf8(bytes));
    return result(TextEncoding::Windows1252, FromCp1252(bytes));
}

bool UsesCrLf(const QByteArray& bytes) { return bytes.contains("\r\n") || !bytes.contains('\n'); }

QStringList SplitLines(const QString& text)
{
    // Lines end with LF, optionally preceded by CR; a lone CR stays part of
    // its line so that every byte survives a read and a write.
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines << text.mid(start);
            break;
        }
        qsizetype end = lf;
        if (end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        lines << text.mid(start, end - start);
        start = lf + 1;
    }
    return lines;
}

QByteArray EncodeLines(const QStringList& lines, TextFormat format)
{
    const QString end = format.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += end;
    }
    switch (format.encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return kBom + text.toUtf8();
    case TextEncoding::Windows1252:
        break;
    }
    bool lossless = false;
    QByteArray bytes = ToCp1252(text, &lossless);
    // Text opening with the characters of a BOM would read back as one.
    if (lossless && !bytes.startsWith(kBom))
        return bytes;
    return kBom + text.toUtf8();
}

TextFileContent ReadTextFile(const QString& path)
{
    TextFileContent content;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return content;
    content.ok = true;
    content.binary = bytes.contains('\0');
    content.crlf = UsesCrLf(bytes);
    content.lines = SplitLines(DecodeText(bytes, &content.encoding));
    return content;
}

QStringList ReadTextLines(const QString& path) { return ReadTextFile(path).lines; }

QString WriteTextLines(const QString& path, const QStringList& lines, TextFormat format)
{
    return SaveFileAtomically(path, EncodeLines(lines, format));
}
