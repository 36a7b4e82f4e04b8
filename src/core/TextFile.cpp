#include "core/TextFile.h"

#include "core/AtomicFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char kCodePage[] = "windows-1252";

// Valid UTF-8 that holds at least one multi-byte sequence; pure ASCII is
// read the same either way.
bool looksLikeUtf8(const QByteArray& bytes)
{
    bool multiByte = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            multiByte = true;
            break;
        }
    if (!multiByte)
        return false;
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
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (encoding)
            *encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes.mid(3));
    }
    if (looksLikeUtf8(bytes)) {
        if (encoding)
            *encoding = TextEncoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    if (encoding)
        *encoding = TextEncoding::Windows1252;
    return FromCp1252(bytes);
}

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

QByteArray EncodeLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    bool lossless = false;
    QByteArray bytes = ToCp1252(text, &lossless);
    if (lossless)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

TextFileContent ReadTextFile(const QString& path)
{
    TextFileContent content;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return content;
    content.ok = true;
    content.lines = SplitLines(DecodeText(bytes, &content.encoding));
    return content;
}

QStringList ReadTextLines(const QString& path) { return ReadTextFile(path).lines; }

QString WriteTextLines(const QString& path, const QStringList& lines)
{
    return SaveFileAtomically(path, EncodeLines(lines));
}
