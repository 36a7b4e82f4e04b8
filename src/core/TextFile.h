#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program: Windows-1252 with CR LF, read and written whole.
// Reading also accepts LF-only files and UTF-8 (with a BOM, or valid UTF-8
// with multi-byte sequences), and never replaces a byte: a text that is not
// valid UTF-8 is Windows-1252, after a BOM too. A file keeps the form it was
// read in when written back; a text that Windows-1252 cannot hold is written
// as UTF-8 with a BOM rather than losing characters.

enum class TextEncoding { Windows1252, Utf8, Utf8Bom };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Windows1252;
    bool crlf = true; // lines end with CR LF, else with LF
};

struct TextFileContent {
    bool ok = false; // false when the file could not be read
    QStringList lines;
    TextEncoding encoding = TextEncoding::Windows1252;
    bool crlf = true;
    bool binary = false; // the file holds NUL bytes: it is no text of the program's
    TextFormat format() const { return {encoding, crlf}; }
};

QString DecodeText(const QByteArray& bytes, TextEncoding* encoding = nullptr);
// The line ends a file uses: CR LF unless it has LF-only ones and no CR LF.
bool UsesCrLf(const QByteArray& bytes);
QStringList SplitLines(const QString& text);
// DecodeText and SplitLines in one step, without a copy of the whole text.
QStringList DecodeLines(const QByteArray& bytes, TextEncoding* encoding = nullptr);
QByteArray EncodeLines(const QStringList& lines, TextFormat format = {});

TextFileContent ReadTextFile(const QString& path);
// The same with the piece size chosen: a file larger than `piece` bytes is
// read in pieces of that size, never held as bytes and as lines at once.
TextFileContent ReadTextFileInPieces(const QString& path, qsizetype piece);
// Convenience: the lines, or an empty list when the file is missing.
QStringList ReadTextLines(const QString& path);
// Atomic write; empty string on success, else the reason.
QString WriteTextLines(const QString& path, const QStringList& lines, TextFormat format = {});

// Windows-1252 conversions of single strings.
QString FromCp1252(const QByteArray& bytes);
QByteArray ToCp1252(const QString& text, bool* lossless = nullptr);
