/*
 * Runs the xwininfo command and turns its text into window records. read passes the tree listing
 * to parse, which rebuilds the parent links from the indentation; frameOf and named then search
 * that list without starting a process. A tree is thus a snapshot, and seeing a later state takes
 * another read.
 */
#include "XTree.h"

#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

namespace {
constexpr int kXwininfoMs = 10000;

std::optional<QString> runXwininfo(const QStringList& arguments)
{
    // A window that goes while xwininfo walks the tree fails that walk: try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess p;
        p.start(QStringLiteral("xwininfo"), arguments);
        // A program that cannot be started and one that takes over ten seconds count as failed
        // too, so both use up the attempts before nothing is returned.
        if (p.waitForFinished(kXwininfoMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return QString::fromUtf8(p.readAllStandardOutput());
        std::fprintf(stderr, "xwininfo: %s\n", p.readAllStandardError().constData());
    }
    return std::nullopt;
}
} // namespace

XTree XTree::parse(const QString& listing)
{
    // `   0x400030 "name": ("res" "Class")  70x68+1+20  +586+417`: the size
    // and the place relative to the parent, then the absolute place.
    static const QRegularExpression line(
        QStringLiteral(R"(^( +)0x([0-9a-fA-F]+) (.*?)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)"));
    // Greedy up to the last quote followed by a colon, so a title that holds quotes itself is kept
    // whole.
    static const QRegularExpression quoted(QStringLiteral(R"re(^"(.*)":)re"));
    XTree tree;
    QList<int> open; // indices of the windows that enclose the next line
    for (const QString& text : listing.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        XTreeWindow w;
        w.indent = int(m.capturedLength(1));
        w.id = m.captured(2).toULongLong(nullptr, 16);
        if (const QRegularExpressionMatch q = quoted.match(m.captured(3)); q.hasMatch())
            w.name = q.captured(1);
        // A place left of or above the screen is listed as +-20+-5; the sign falls inside the
        // groups, which gives -20 and -5.
        w.rect = QRect(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
        // Drops siblings and their descendants, leaving the nearest window with less indent as the
        // parent. With indents 5, 8, 11 and 5, the fourth line empties the list and gets parent
        // -1.
        while (!open.isEmpty() && tree.m_windows[open.last()].indent >= w.indent)
            open.removeLast();
        w.parent = open.isEmpty() ? -1 : open.last();
        open.append(int(tree.m_windows.size()));
        tree.m_windows.append(w);
    }
    return tree;
}

std::optional<XTree> XTree::read()
{
    const auto out = runXwininfo({QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!out)
        return std::nullopt;
    return parse(*out);
}

std::optional<QRect> XTree::frameOf(quint64 id) const
{
    for (const XTreeWindow& w : m_windows) {
        if (w.id != id)
            continue;
        if (w.parent < 0)
            return std::nullopt;
        const XTreeWindow* top = &w;
        // A parent stands before its children in the list, so the index falls with each step and
        // the climb ends.
        while (top->parent >= 0)
            top = &m_windows[top->parent];
        return top->rect;
    }
    return std::nullopt;
}

QList<XTreeWindow> XTree::named(const QString& prefix) const
{
    QList<XTreeWindow> found;
    for (const XTreeWindow& w : m_windows)
        if (!w.name.isEmpty() && w.name.startsWith(prefix))
            found.append(w);
    return found;
}

QRect RootGeometry()
{
    const auto out = runXwininfo({QStringLiteral("-root")});
    if (!out)
        return {};
    // The multiline option lets ^ and $ match at each line of the output, not just at its two
    // ends.
    static const QRegularExpression width(QStringLiteral(R"(^\s*Width:\s*(\d+)\s*$)"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression height(QStringLiteral(R"(^\s*Height:\s*(\d+)\s*$)"),
                                           QRegularExpression::MultilineOption);
    const auto w = width.match(*out);
    const auto h = height.match(*out);
    if (!w.hasMatch() || !h.hasMatch())
        return {};
    return {0, 0, w.captured(1).toInt(), h.captured(1).toInt()};
}
