/*
 * Checks the editor's functions that work on text alone: marks for tabs and empty lines, code
 * lines made from ini keys, the search, and the layout of a printed page. Each call gets its whole
 * input as arguments and its result is compared directly, so no files or folders are set up.
 */
#include "tools/editor/EditorText.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// Showing puts "->" before each tab and "<cr>" on each empty line, and a line end at the very end
// opens one more empty line. Removing is no exact inverse: "a\tb\n\nc" comes back as "a\tb\nc",
// without its empty line.
TEST(EditorMarks, ShowAndRemove)
{
    struct Case {
        const char* text;
        const char* shown;
        const char* removed; // RemoveMarks of the shown text
    } cases[] = {
        {"a\tb", "a->\tb", "a\tb"},
        // The former empty line is dropped with its mark.
        {"a\tb\n\nc", "a->\tb\n<cr>\nc", "a\tb\nc"},
        {"x\t\ty\n\n\nz", "x->\t->\ty\n<cr>\n<cr>\nz", "x\t\ty\nz"},
        {"\t", "->\t", "\t"},
        {"a\n", "a\n<cr>", "a"},
        // A last character the user can see stays, below "0" or not.
        {"loppu.", "loppu.", "loppu."},
        {"(1 + 2)", "(1 + 2)", "(1 + 2)"},
        {"a\tb\t", "a->\tb->\t", "a\tb\t"},
        {"", "<cr>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShowMarks(u(c.text)), u(c.shown));
        EXPECT_EQ(RemoveMarks(u(c.shown)), u(c.removed));
    }
    // A line break left at the very end of pasted text goes with the marks.
    EXPECT_EQ(RemoveMarks(u("a->\tb\r")), u("a\tb"));
    EXPECT_EQ(RemoveMarks(u("<cr>\n<cr>\n")), QString());
}

// A key counts only if the line begins with a small f and has an equals sign; a leading space
// rules it out. The value ends at a second equals sign, so "fTim=0,5,6=7,8" gives '0,5,6', while
// "fEmpty=" still gives a line with an empty value.
TEST(EditorCodeLines, OnlyLowerCaseFKeys)
{
    const QStringList ini{u("[MamForm]"),      u("fEdi=0,10,20,300,400"),
                          u("FEdi=0,1,2"),     u(" fAm=0,1,2"),
                          u("fTim=0,5,6=7,8"), u("fNoValue"),
                          u("Sound=x"),        u("fEmpty=")};
    const QStringList expected{u("     iniSettings.WriteString(Name,'fEdi','0,10,20,300,400');"),
                               u("     iniSettings.WriteString(Name,'fTim','0,5,6');"),
                               u("     iniSettings.WriteString(Name,'fEmpty','');")};
    EXPECT_EQ(IniCodeLines(ini), expected);
    // From the file's bytes: Windows-1252 with CR LF.
    EXPECT_EQ(IniCodeLinesFromBytes("[EggForm]\r\nfEgg=0,1,2\r\nf\xE4=\xE4\r\n"),
              (QStringList{u("     iniSettings.WriteString(Name,'fEgg','0,1,2');"),
                           u("     iniSettings.WriteString(Name,'fä','ä');")}));
    EXPECT_TRUE(IniCodeLinesFromBytes(QByteArray()).isEmpty());
}

// The start position itself is included, and positions count characters, not UTF-8 bytes: from 1
// the next "äiti" is the upper-case one at 8, from 12 the one at 14. An empty needle or a start
// outside the text gives -1.
TEST(EditorFind, NextMatchAfterTheSelectionWithoutRegardToCase)
{
    const QString text = u("Äiti ja ÄITI, äiti.");
    struct Case {
        const char* needle;
        qsizetype from;
        qsizetype found;
    } cases[] = {
        {"äiti", 0, 0}, {"äiti", 1, 8}, {"Äiti", 12, 14},  {"äiti", 15, -1}, {"JA", 0, 5},
        {"", 0, -1},    {"x", 0, -1},   {"äiti", 100, -1}, {"äiti", -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNext(text, u(c.needle), c.from), c.found) << c.needle << " from " << c.from;
}

// The file name stands between two blank lines, and each text line is set in by two spaces. A
// closing line end counts as one more, empty line, which prints as the two spaces alone.
TEST(EditorPrint, TextLinesUnderTheFileName)
{
    EXPECT_FALSE(HasPrintableText(QString()));
    EXPECT_FALSE(HasPrintableText(u(" \n\t \n")));
    EXPECT_TRUE(HasPrintableText(u(" x ")));
    EXPECT_EQ(PrintLines(u("/d/a.txt"), u("eka\n\ttoka\n")),
              (QStringList{u(" "), u("  /d/a.txt"), u(" "), u("  eka"), u("  \ttoka"), u("  ")}));
}

} // namespace
