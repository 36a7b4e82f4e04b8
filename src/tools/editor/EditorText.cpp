/*
 * Turns the memo's text into other texts without touching a window or a file. ShowMarks,
 * RemoveMarks and PrintLines split the text at "\n" and work line by line, while IniCodeLines
 * takes lines already split, which IniCodeLinesFromBytes gets by decoding a file's bytes. FindNext
 * works on the whole text and returns a position that is valid in the unfolded original.
 */
#include "tools/editor/EditorText.h"

#include "core/TextFile.h"

namespace {
const QString kArrow = QStringLiteral("->");
const QString kEmptyMark = QStringLiteral("<cr>");

QStringList memoLines(const QString& text) { return text.split(QLatin1Char('\n')); }
QString memoText(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// One code unit for one code unit, so that positions in the folded text are
// positions in the original.
QString foldCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toLower();
    return out;
}
} // namespace

// The tab itself stays behind its arrow: "a", tab, "b" becomes "a->", tab, "b". An empty text is
// one empty line and so becomes "<cr>".
QString ShowMarks(const QString& text)
{
    QStringList lines = memoLines(text);
    for (QString& line : lines) {
        if (line.isEmpty())
            line = kEmptyMark;
        else
            line.replace(QLatin1Char('\t'), kArrow + QLatin1Char('\t'));
    }
    return memoText(lines);
}

// Not an exact reverse of ShowMarks: "a", an empty line and "b" come back as two lines, and an
// arrow the user typed goes too. The test for emptiness comes before the arrows are removed, so a
// line holding just "->" stays as an empty line.
QString RemoveMarks(const QString& text)
{
    QStringList kept;
    for (QString line : memoLines(text)) {
        if (line.isEmpty() || line == kEmptyMark)
            continue;
        line.remove(kArrow);
        kept << line;
    }
    // The designed rule took a last character below "0" off the end, meant
    // for the text's closing line break; a point, a bracket or a blank the
    // user typed stays.
    if (!kept.isEmpty() && kept.last().endsWith(QLatin1Char('\r')))
        kept.last().chop(1);
    return memoText(kept);
}

QStringList IniCodeLines(const QStringList& iniLines)
{
    QStringList out;
    for (const QString& line : iniLines) {
        if (!line.startsWith(QLatin1Char('f')))
            continue;
        const qsizetype first = line.indexOf(QLatin1Char('='));
        if (first < 0)
            continue;
        const qsizetype second = line.indexOf(QLatin1Char('='), first + 1);
        const QString key = line.left(first);
        // The value ends at a second "=": "fA=1=2" gives the key "fA" and the value "1".
        const QString value = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
        out << QStringLiteral("     iniSettings.WriteString(Name,'") + key + QStringLiteral("','") + value +
                   QStringLiteral("');");
    }
    return out;
}

QStringList IniCodeLinesFromBytes(const QByteArray& bytes) { return IniCodeLines(SplitLines(DecodeText(bytes))); }

qsizetype FindNext(const QString& text, const QString& needle, qsizetype from)
{
    // A start equal to the text's length is allowed and finds nothing, which is the case when the
    // cursor stands at the end.
    if (needle.isEmpty() || from < 0 || from > text.size())
        return -1;
    return foldCase(text).indexOf(foldCase(needle), from);
}

bool HasPrintableText(const QString& text) { return !text.trimmed().isEmpty(); }

QStringList PrintLines(const QString& fileName, const QString& text)
{
    QStringList out{QStringLiteral(" "), QStringLiteral("  ") + fileName, QStringLiteral(" ")};
    for (const QString& line : memoLines(text))
        out << QStringLiteral("  ") + line;
    return out;
}

const QStringList& EditorFontNames()
{
    static const QStringList names{QStringLiteral("Courier"),         QStringLiteral("Courier New"),
                                   QStringLiteral("Arial"),           QStringLiteral("MS Sans Serif"),
                                   QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
    return names;
}

const QStringList& EditorFontSizes()
{
    static const QStringList sizes{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                   QStringLiteral("12")};
    return sizes;
}
