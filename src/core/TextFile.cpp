#include "core/TextFile.h"

#include "core/AtomicFile.h"

#include <QStringDecoder>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");

// Windows-1252 from 0x80 to 0x9F; the five bytes the code page leaves open
// stand for the control characters of the same number, so every byte comes
// back as it was.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t fromByte(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHighHalf[b - 0x80] : char16_t(b); }

// The byte of a character, or -1 when the code page has none for it.
int toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == c)
            return 0x80 + i;
    return -1;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = fromByte(static_cast<unsigned char>(bytes[i]));
    return text;
}

// Appends the code page's bytes of `text`; false when a character has none.
bool appendCp1252(QByteArray& out, QStringView text)
{
    bool lossless = true;
    for (QChar c : text) {
        const int b = toByte(c.unicode());
        lossless = lossless && b >= 0;
        out.append(char(b >= 0 ? b : '?'));
    }
    return lossless;
}

bool hasHighBytes(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Well-formed UTF-8 as the standard defines it: no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short.
bool validUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the bounds of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return true;
}

// Where the text starts and how it reads.
struct Layout {
    QByteArrayView body;
    TextEncoding encoding;
};

Layout layoutOf(const QByteArray& bytes)
{
    // A BOM promises UTF-8; bytes that break the promise are Windows-1252,
    // so that no character is replaced (and lost at the next write).
    if (bytes.startsWith(kBom)) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(3);
        return {rest, validUtf8(rest) ? TextEncoding::Utf8Bom : TextEncoding::Windows1252};
    }
    const QByteArrayView all(bytes);
    return {all, hasHighBytes(all) && validUtf8(all) ? TextEncoding::Utf8 : TextEncoding::Windows1252};
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252)
        return fromCp1252(bytes);
    // A BOM inside the text (or a second one after the file's own) is a
    // character of the text: kept, not dropped as QString::fromUtf8 would.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}
} // namespace

QString FromCp1252(const QByteArray& bytes) { return fromCp1252(bytes); }

QByteArray ToCp1252(const QString& text, bool* lossless)
{
    QByteArray out;
    out.reserve(text.size());
    const bool all = appendCp1252(out, text);
    if (lossless)
        *lossless = all;
    return out;
}

QString DecodeText(const QByteArray& bytes, TextEncoding* encoding)
{
    const Layout layout = layoutOf(bytes);
    if (encoding)
        *encoding = layout.encoding;
    return decode(layout.body, layout.encoding);
}

QStringList DecodeLines(const QByteArray& bytes, TextEncoding* encoding)
{
    // Split before decoding: LF and CR are the same bytes in both encodings
    // and never part of a UTF-8 sequence, and no copy of the whole text is made.
    const Layout layout = layoutOf(bytes);
    if (encoding)
        *encoding = layout.encoding;
    const QByteArrayView body = layout.body;
    QStringList lines;
    lines.reserve(body.count('\n') + 1);
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype lf = body.indexOf('\n', start);
        if (lf < 0) {
            lines << decode(body.sliced(start), layout.encoding);
            break;
        }
        qsizetype end = lf;
        if (end > start && body[end - 1] == '\r')
            --end;
        lines << decode(body.sliced(start, end - start), layout.encoding);
        start = lf + 1;
    }
    return lines;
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
    const QByteArrayView end = format.crlf ? QByteArrayView("\r\n") : QByteArrayView("\n");
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + end.size();
    const auto utf8 = [&](bool bom) {
        QByteArray out;
        out.reserve(size + size / 4 + 3);
        if (bom)
            out += kBom;
        for (const QString& line : lines) {
            out += line.toUtf8();
            out += end;
        }
        return out;
    };
    switch (format.encoding) {
    case TextEncoding::Utf8:
        return utf8(false);
    case TextEncoding::Utf8Bom:
        return utf8(true);
    case TextEncoding::Windows1252:
        break;
    }
    QByteArray bytes;
    bytes.reserve(size);
    bool lossless = true;
    for (const QString& line : lines) {
        lossless = appendCp1252(bytes, line) && lossless;
        bytes += end;
    }
    // Text opening with the characters of a BOM would read back as one.
    if (lossless && !bytes.startsWith(kBom))
        return bytes;
    return utf8(true);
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
    content.lines = DecodeLines(bytes, &content.encoding);
    return content;
}

QStringList ReadTextLines(const QString& path) { return ReadTextFile(path).lines; }

QString WriteTextLines(const QString& path, const QStringList& lines, TextFormat format)
{
    return SaveFileAtomically(path, EncodeLines(lines, format));
}
