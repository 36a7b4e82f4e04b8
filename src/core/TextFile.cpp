#include "core/TextFile.h"

#include "core/AtomicFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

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
    const qsizetype at = out.size();
    out.resize(at + text.size()); // one byte per character
    char* p = out.data() + at;
    for (QChar c : text) {
        const int b = toByte(c.unicode());
        lossless = lossless && b >= 0;
        *p++ = char(b >= 0 ? b : '?');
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
// surrogates, nothing past U+10FFFF. Returns how many bytes at the end begin
// a sequence that the view cuts short (the next piece of a file may finish
// it), or -1 when the bytes are not UTF-8.
int utf8Check(QByteArrayView bytes)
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
            return -1;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n)
                return int(n - i);
            const unsigned char c = p[i + k];
            if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
                return -1;
        }
        i += more + 1;
    }
    return 0;
}

bool validUtf8(QByteArrayView bytes) { return utf8Check(bytes) == 0; }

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

// Decodes the whole lines of `bytes` onto `lines` and returns how many bytes
// they took; at the end of the text (`last`) an unended line counts too.
// Split before decoding: LF and CR are the same bytes in both encodings and
// never part of a UTF-8 sequence, and no copy of the whole text is made.
qsizetype splitLines(QByteArrayView bytes, TextEncoding encoding, bool last, QStringList& lines)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            if (!last)
                break;
            lines << decode(bytes.sliced(start), encoding);
            return bytes.size();
        }
        qsizetype end = lf;
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines << decode(bytes.sliced(start, end - start), encoding);
        start = lf + 1;
    }
    return start;
}

// Pieces a file is read and written in, so that a large file is never held
// as bytes and as text at once.
constexpr qsizetype kPiece = 256 * 1024;

// What a first look over a file's bytes tells.
struct Survey {
    bool ok = true;
    bool binary = false;
    bool bom = false;
    bool high = false; // bytes from 0x80 up
    bool utf8 = true;  // the text after a BOM is UTF-8
    bool crlf = false; // some line ends with CR LF
    bool lf = false;
};

// Reads on from where `file` stands; `buffer` is the piece, reused.
Survey surveyFile(QFile& file, QByteArray& buffer)
{
    Survey s;
    s.bom = file.peek(3) == kBom;
    if (s.bom && !file.seek(3)) {
        s.ok = false;
        return s;
    }
    QByteArray carry; // a UTF-8 sequence cut by the end of a piece
    char previous = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got <= 0) {
            s.ok = got == 0;
            break;
        }
        const QByteArrayView view = QByteArrayView(buffer).first(got);
        s.binary = s.binary || view.contains('\0');
        s.lf = s.lf || view.contains('\n');
        s.crlf = s.crlf || view.contains("\r\n") || (previous == '\r' && view.startsWith('\n'));
        previous = view.back();
        s.high = s.high || hasHighBytes(view);
        if (s.utf8) {
            QByteArray joined;
            QByteArrayView text = view;
            if (!carry.isEmpty()) {
                joined = carry;
                joined.append(view);
                text = QByteArrayView(joined);
            }
            const int cut = utf8Check(text);
            if (cut < 0)
                s.utf8 = false;
            else
                carry = text.last(cut).toByteArray();
        }
    }
    s.utf8 = s.utf8 && carry.isEmpty();
    return s;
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
    const Layout layout = layoutOf(bytes);
    if (encoding)
        *encoding = layout.encoding;
    QStringList lines;
    lines.reserve(layout.body.count('\n') + 1);
    splitLines(layout.body, layout.encoding, true, lines);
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

namespace {
bool cp1252Holds(const QStringList& lines)
{
    for (const QString& line : lines)
        for (const QChar c : line)
            if (toByte(c.unicode()) < 0)
                return false;
    // Text opening with the characters of a BOM would read back as one.
    return lines.isEmpty() || !lines.first().startsWith(QStringView(u"\u00EF\u00BB\u00BF"));
}

// The bytes of `lines` in pieces of about kPiece bytes; false when `sink`
// refused one.
template <typename Sink> bool encodeLinesTo(const QStringList& lines, TextFormat format, Sink&& sink)
{
    const QByteArrayView end = format.crlf ? QByteArrayView("\r\n") : QByteArrayView("\n");
    const bool cp1252 = format.encoding == TextEncoding::Windows1252 && cp1252Holds(lines);
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + end.size();
    QByteArray piece;
    piece.reserve(std::min(size, kPiece) + std::min(size, kPiece) / 4 + 3);
    // A first line opening with a BOM's own character keeps it only behind
    // a BOM: the first one read is taken as the file's mark.
    const bool opensWithBom = !lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF));
    if (!cp1252 && (format.encoding != TextEncoding::Utf8 || opensWithBom))
        piece += kBom;
    for (const QString& line : lines) {
        if (cp1252)
            appendCp1252(piece, line);
        else
            piece += line.toUtf8();
        piece += end;
        if (piece.size() >= kPiece) {
            if (!sink(QByteArrayView(piece)))
                return false;
            piece.resize(0);
        }
    }
    return piece.isEmpty() || sink(QByteArrayView(piece));
}
} // namespace

QByteArray EncodeLines(const QStringList& lines, TextFormat format)
{
    QByteArray out;
    encodeLinesTo(lines, format, [&out](QByteArrayView piece) {
        out += piece;
        return true;
    });
    return out;
}

TextFileContent ReadTextFile(const QString& path) { return ReadTextFileInPieces(path, kPiece); }

TextFileContent ReadTextFileInPieces(const QString& path, qsizetype piece)
{
    TextFileContent content;
    QFile file(path);
    if (piece < 1 || !file.open(QIODevice::ReadOnly))
        return content;
    if (file.size() <= piece) {
        // Also what reports no size (a pipe, a file of /proc): read to the end.
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return content;
        content.binary = bytes.contains('\0');
        content.crlf = UsesCrLf(bytes);
        content.lines = DecodeLines(bytes, &content.encoding);
        content.ok = true;
        return content;
    }
    // A large file is read twice through one handle, first how the text is
    // written, then its lines piece by piece, so that it is never held as
    // bytes and as lines at once.
    QByteArray buffer(piece, Qt::Uninitialized);
    const Survey survey = surveyFile(file, buffer);
    if (!survey.ok || !file.seek(survey.bom ? 3 : 0))
        return content;
    content.binary = survey.binary;
    content.crlf = survey.crlf || !survey.lf;
    content.encoding = survey.bom ? (survey.utf8 ? TextEncoding::Utf8Bom : TextEncoding::Windows1252)
                                  : (survey.high && survey.utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    QByteArray pending; // an unended line carried into the next piece
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return content;
        if (got == 0)
            break;
        const QByteArrayView view = QByteArrayView(buffer).first(got);
        if (!view.contains('\n')) {
            pending += view;
            continue;
        }
        QByteArrayView rest = view;
        if (!pending.isEmpty()) {
            const qsizetype lf = view.indexOf('\n');
            pending += view.first(lf + 1);
            splitLines(pending, content.encoding, false, content.lines);
            pending.clear();
            rest = view.sliced(lf + 1);
        }
        pending = rest.sliced(splitLines(rest, content.encoding, false, content.lines)).toByteArray();
    }
    splitLines(pending, content.encoding, true, content.lines);
    content.ok = true;
    return content;
}

QStringList ReadTextLines(const QString& path) { return ReadTextFile(path).lines; }

QString WriteTextLines(const QString& path, const QStringList& lines, TextFormat format)
{
    return SaveFileAtomically(path, [&](QIODevice& file) {
        return encodeLinesTo(lines, format, [&file](QByteArrayView piece) {
            return file.write(piece.data(), piece.size()) == piece.size();
        });
    });
}
