#pragma once

#include "tools/editor/EditorMessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The editor's work on the memo's text. Texts are the memo's: lines joined
// with "\n".

// "->" before every tab, "<cr>" for every empty line.
QString ShowMarks(const QString& text);
// Drops empty and "<cr>" lines and every "->"; a line break left at the very
// end goes too, but never a character the user can see.
QString RemoveMarks(const QString& text);

// The memo lines of "&Tee ini -koodirivit...": one source line for every
// INI line that starts with a lower-case "f" and holds a "=".
QStringList IniCodeLines(const QStringList& iniLines);
// The same over a file's bytes (any encoding the text layer reads).
QStringList IniCodeLinesFromBytes(const QByteArray& bytes);

// The next match of `needle` in `text` at or after `from`, without regard to
// case; -1 when there is none (an empty needle matches nothing).
qsizetype FindNext(const QString& text, const QString& needle, qsizetype from);

// Printing: false when the text is empty after trimming.
bool HasPrintableText(const QString& text);
// The printed lines: a blank, the file's name, a blank, then the memo's lines,
// each indented by two spaces.
QStringList PrintLines(const QString& fileName, const QString& text);

// The font and size boxes' items, and their defaults.
const QStringList& EditorFontNames();
const QStringList& EditorFontSizes();
