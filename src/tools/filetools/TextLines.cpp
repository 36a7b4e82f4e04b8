/*
 * Reads text files in chunks and turns them into lines without holding a whole file in memory.
 * TextProber judges the encoding from the bytes, LineSplitter cuts them into raw lines that keep
 * their own endings, and LineCodec turns a line's bytes into text and back. Both the prober and
 * the splitter carry their state from one feed to the next, so a character or a CR LF may lie
 * across two chunks. A file is read twice: ProbeFile comes first, and its result tells ForEachLine
 * whether to skip a BOM and how to decode.
 */
#include "tools/filetools/TextLines.h"

#include <QFile>

#include <cstring>

#include <sys/stat.h>

namespace {
constexpr qsizetype kChunk = 64 * 1024;
} // namespace

namespace {

constexpr quint64 kHighBits = 0x8080808080808080ull;

// Any byte below 0x20 in a word of ASCII bytes.
bool hasLowByte(quint64 w) { return ((w - 0x2020202020202020ull) & ~w & kHighBits) != 0; }
// Any DEL (0x7F) in a word of ASCII bytes.
bool hasDel(quint64 w)
{
    // The XOR turns a DEL into a zero byte, and only a zero borrows when 1 is taken from it: 0x00
    // gives 0xFF with the top bit set, while "A" (0x41) becomes 0x3E and then 0x3D with it clear.
    const quint64 x = w ^ 0x7F7F7F7F7F7F7F7Full;
    return ((x - 0x0101010101010101ull) & ~x & kHighBits) != 0;
}

bool isControl(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F; }

} // namespace

void TextProber::feed(const char* data, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        // Plain ASCII text decides nothing: it is passed a word at a time.
        if (m_need == 0 && m_head.size() >= 3) {
            while (i + 8 <= size) {
                quint64 w;
                std::memcpy(&w, data + i, 8);
                if ((w & kHighBits) != 0 || hasDel(w))
                    break;
                if (hasLowByte(w)) {
                    bool plain = true;
                    for (int k = 0; k < 8 && plain; ++k) {
                        const unsigned char b = static_cast<unsigned char>(data[i + k]);
                        plain = b == '\t' || b == '\n' || b == '\r' || b >= 0x20;
                    }
                    // Leaves i at the start of the word, so the code below takes its bytes singly
                    // and records the control character.
                    if (!plain)
                        break;
                }
                i += 8;
            }
            if (i >= size)
                break;
        }
        const unsigned char b = static_cast<unsigned char>(data[i++]);
        if (m_head.size() < 3)
            m_head.append(char(b));
        if (b == 0)
            m_nul = true;
        if (isControl(b))
            m_control = true;
        if (b < 0x80) {
            if (m_need > 0)
                m_invalid = true, m_need = 0;
            continue;
        }
        m_high = true;
        // Once invalid, the text stays so, and only the NUL and control tests above still matter.
        if (m_invalid)
            continue;
        if (m_need == 0) {
            // The lead byte gives the number of bytes to come and the smallest code that needs
            // that length. For "ä", C3 A4, the lead gives 3, and the next byte makes it (3 << 6) |
            // 0x24 = 0xE4, which is above 0x80 and valid. E0 80 AF would give 0x2F, below 0x800,
            // and is refused as overlong.
            if (b >= 0xC2 && b <= 0xDF)
                m_need = 1, m_code = b & 0x1F, m_min = 0x80;
            else if (b >= 0xE0 && b <= 0xEF)
                m_need = 2, m_code = b & 0x0F, m_min = 0x800;
            else if (b >= 0xF0 && b <= 0xF4)
                m_need = 3, m_code = b & 0x07, m_min = 0x10000;
            else
                m_invalid = true;
            continue;
        }
        if ((b & 0xC0) != 0x80) {
            m_invalid = true;
            continue;
        }
        m_code = (m_code << 6) | (b & 0x3F);
        if (--m_need == 0) {
            // Overlong forms, surrogates and code points past Unicode are not UTF-8.
            if (m_code < m_min || (m_code >= 0xD800 && m_code <= 0xDFFF) || m_code > 0x10FFFF)
                m_invalid = true;
        }
    }
}

TextProbe TextProber::result() const
{
    TextProbe probe;
    probe.hasNul = m_nul;
    probe.hasControl = m_control;
    probe.bom = m_head.startsWith("\xEF\xBB\xBF");
    // A BOM promises UTF-8, but bytes that break the promise are Windows-1252.
    const bool utf8 = m_high && !m_invalid && m_need == 0;
    probe.encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return probe;
}

bool LineSplitter::feed(const char* data, qsizetype size, const OnLine& onLine)
{
    if (m_stopped)
        return false;
    qsizetype i = 0;
    // The bytes are dropped without being compared, so skipBom is right only for a text whose
    // probe found a BOM.
    while (m_skipBom && m_bomLeft > 0 && i < size)
        ++i, --m_bomLeft;
    auto endLine = [&](const char* end) {
        RawLine line{m_line, QByteArray(end)};
        m_line.clear();
        if (!onLine(line))
            m_stopped = true;
        return !m_stopped;
    };
    // Settles a CR that ended the previous chunk: "a" CR followed by LF "b" gives one line "a"
    // with the ending CR LF, not an empty line in between. An empty chunk leaves the question
    // open.
    if (m_crPending && i < size) {
        m_crPending = false;
        if (data[i] == '\n') {
            ++i;
            if (!endLine("\r\n"))
                return false;
        } else if (!endLine("\r")) {
            return false;
        }
    }
    while (i < size) {
        qsizetype j = i;
        while (j < size && data[j] != '\n' && data[j] != '\r')
            ++j;
        m_line.append(data + i, j - i);
        if (j == size)
            return flushLong(onLine);
        if (data[j] == '\n') {
            i = j + 1;
            if (!endLine("\n"))
                return false;
        } else if (j + 1 == size) {
            // The LF of a CR LF may come with the next chunk.
            m_crPending = true;
            i = size;
        } else if (data[j + 1] == '\n') {
            i = j + 2;
            if (!endLine("\r\n"))
                return false;
        } else {
            i = j + 1;
            if (!endLine("\r"))
                return false;
        }
    }
    return true;
}

// Called when a chunk runs out before its line does, so that a file without line ends cannot grow
// m_line without limit. The pieces carry an empty ending, so joining bytes and endings in order
// still gives the original text.
bool LineSplitter::flushLong(const OnLine& onLine)
{
    while (m_line.size() > m_maxLine) {
        qsizetype cut = m_maxLine;
        // Never split a UTF-8 character: back up to its first byte.
        for (int back = 0; back < 3 && cut > 1 && (static_cast<unsigned char>(m_line[cut]) & 0xC0) == 0x80; ++back)
            --cut;
        RawLine piece{m_line.left(cut), QByteArray()};
        m_line.remove(0, cut);
        if (!onLine(piece)) {
            m_stopped = true;
            return false;
        }
    }
    return true;
}

// Must follow the last feed, or a final line without a line end is lost. A text that ends with a
// line end gives no extra empty line.
bool LineSplitter::finish(const OnLine& onLine)
{
    if (m_stopped)
        return false;
    if (m_crPending) {
        m_crPending = false;
        RawLine line{m_line, QByteArray("\r")};
        m_line.clear();
        return onLine(line);
    }
    if (m_line.isEmpty())
        return true;
    RawLine line{m_line, QByteArray()};
    m_line.clear();
    return onLine(line);
}

namespace {
bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
} // namespace

LineCodec::LineCodec(TextEncoding encoding) : m_encoding(encoding) {}

QString LineCodec::decode(const QByteArray& bytes)
{
    // ASCII reads the same in both encodings.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_encoding != TextEncoding::Windows1252)
        return QString::fromUtf8(bytes);
    return FromCp1252(bytes);
}

QByteArray LineCodec::encode(const QString& text, bool* ok)
{
    // Set before the early returns, so only the Windows-1252 branch, which cannot hold every
    // character, is left to report a failure.
    if (ok)
        *ok = true;
    if (isAscii(text))
        return text.toLatin1();
    if (m_encoding != TextEncoding::Windows1252)
        return text.toUtf8();
    return ToCp1252(text, ok);
}

TextProbe ProbeText(const QByteArray& bytes)
{
    TextProber prober;
    prober.feed(bytes.constData(), bytes.size());
    return prober.result();
}

QList<RawLine> SplitRawLines(const QByteArray& bytes, bool skipBom)
{
    QList<RawLine> lines;
    LineSplitter splitter(skipBom);
    const auto keep = [&](const RawLine& line) {
        lines << line;
        return true;
    };
    splitter.feed(bytes.constData(), bytes.size(), keep);
    splitter.finish(keep);
    return lines;
}

bool IsRegularFile(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadFileChunks(const QString& path, const std::function<bool(const char*, qsizetype)>& fn)
{
    // Tested before opening, because opening a named pipe could block until something writes to
    // it. stat follows links, so a link to a regular file is accepted.
    if (!IsRegularFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), kChunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A stop asked for by fn is a success; false means only that the file was not regular or
        // could not be opened or read.
        if (!fn(buffer.constData(), got))
            return true;
    }
}

bool ProbeFile(const QString& path, TextProbe& probe)
{
    TextProber prober;
    const bool ok = ReadFileChunks(path, [&](const char* data, qsizetype size) {
        prober.feed(data, size);
        return true;
    });
    // Filled in even when reading failed, from the bytes seen so far, so callers must check the
    // return value.
    probe = prober.result();
    return ok;
}

bool ForEachRawLine(const QString& path, const TextProbe& probe, const std::function<bool(const RawLine&)>& fn)
{
    LineSplitter splitter(probe.bom);
    bool stopped = false;
    const bool ok = ReadFileChunks(path, [&](const char* data, qsizetype size) {
        stopped = !splitter.feed(data, size, fn);
        return !stopped;
    });
    if (!ok)
        return false;
    if (!stopped)
        splitter.finish(fn);
    return true;
}

bool ForEachLine(const QString& path, const TextProbe& probe, const std::function<bool(const TextLine&)>& fn)
{
    LineCodec codec(probe.encoding);
    qint64 number = 0;
    return ForEachRawLine(path, probe, [&](const RawLine& raw) {
        // Numbers start from 1 and count what the splitter hands over, so each piece of an
        // overlong line takes a number of its own.
        const TextLine line{++number, raw, codec.decode(raw.bytes)};
        return fn(line);
    });
}
