#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Line-by-line reading of files of any size for the file tools. Lines end at
// LF, CR LF or a lone CR; the last line counts even without an end. The file's
// encoding is decided over the whole file by the text layer's rule (valid UTF-8
// with a BOM or with multi-byte sequences is UTF-8; anything else, after a BOM
// too, Windows-1252), so a line decodes the same way a whole-file read would.

// One line as it stands in the file.
struct RawLine {
    QByteArray bytes; // without its end (and without a BOM on the first line)
    QByteArray end;   // "\n", "\r\n", "\r", or empty for a last line without an end
};

// What a first look over the whole file tells.
struct TextProbe {
    TextEncoding encoding = TextEncoding::Windows1252;
    bool bom = false;    // starts with the UTF-8 byte order mark
    bool hasNul = false; // holds a NUL byte: a binary file
    // Holds a control byte other than tab and the line ends, which a shown
    // line drops: the text as read may then differ from the bytes.
    bool hasControl = false;
};

// Fed the file's bytes in chunks of any size.
class TextProber {
public:
    void feed(const char* data, qsizetype size);
    TextProbe result() const;

private:
    QByteArray m_head; // first bytes, for the BOM
    bool m_high = false;
    bool m_nul = false;
    bool m_control = false;
    // UTF-8 validation carried across chunks.
    bool m_invalid = false;
    int m_need = 0;
    char32_t m_code = 0;
    char32_t m_min = 0;
};

// Splits bytes fed in chunks into lines; CR LF split across two chunks stays
// one line end. A line longer than maxLineBytes is handed on in pieces (with
// an empty end), cut where a UTF-8 character begins, so that a file with no
// line ends never needs its whole size in memory.
class LineSplitter {
public:
    using OnLine = std::function<bool(const RawLine&)>; // false stops
    explicit LineSplitter(bool skipBom, qsizetype maxLineBytes = 1 << 20) : m_skipBom(skipBom), m_maxLine(maxLineBytes)
    {}
    // False once onLine has asked to stop.
    bool feed(const char* data, qsizetype size, const OnLine& onLine);
    bool finish(const OnLine& onLine);

private:
    bool flushLong(const OnLine& onLine);
    QByteArray m_line;
    bool m_crPending = false;
    bool m_skipBom;
    qsizetype m_bomLeft = 3;
    qsizetype m_maxLine;
    bool m_stopped = false;
};

// Decodes and encodes single lines in one encoding, through the text layer's
// Windows-1252 table or UTF-8.
class LineCodec {
public:
    explicit LineCodec(TextEncoding encoding);
    QString decode(const QByteArray& bytes);
    // ok is false when the text cannot be held in the encoding.
    QByteArray encode(const QString& text, bool* ok);

private:
    TextEncoding m_encoding;
};

// Whole-buffer forms of the above, for tests and fuzzing.
TextProbe ProbeText(const QByteArray& bytes);
QList<RawLine> SplitRawLines(const QByteArray& bytes, bool skipBom);

// Opens only regular files (a FIFO or a device would block or never end).
bool IsRegularFile(const QString& path);

// Reads a regular file in chunks, giving each to fn; false when the file
// cannot be opened or read.
bool ReadFileChunks(const QString& path, const std::function<bool(const char*, qsizetype)>& fn);

// First look over a whole file; false when it is not a readable regular file.
bool ProbeFile(const QString& path, TextProbe& probe);

// Reads every line of the file as it stands; fn returns false to stop. False
// when the file cannot be read.
bool ForEachRawLine(const QString& path, const TextProbe& probe, const std::function<bool(const RawLine&)>& fn);

// A decoded line with its number (from 1).
struct TextLine {
    qint64 number = 0;
    RawLine raw;
    QString text;
};

// Reads every line of the file with the probed encoding; fn returns false to
// stop. False when the file cannot be read.
bool ForEachLine(const QString& path, const TextProbe& probe, const std::function<bool(const TextLine&)>& fn);
