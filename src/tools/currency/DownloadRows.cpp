/*
 * Keeps one row of texts per download name and derives from a row's state whether cancelling is
 * possible or has happened. startDownload picks the focused row, beginDownload resets that row,
 * and updateDownloadRow then finds its row by name, whichever one is focused.
 */
#include "tools/currency/DownloadRows.h"

namespace {
const QString kLoading = QStringLiteral("Lataus");
const QString kCancelled = QStringLiteral("Peruutettu");
} // namespace

int DownloadRows::find(const QString& name) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name == name)
            return i;
    return -1;
}

int DownloadRows::startDownload(const QString& name)
{
    // A known name reuses its row, so names stay unique and find has one match.
    int index = find(name);
    if (index < 0) {
        m_rows.append(Row{name, {QString()}});
        index = int(m_rows.size()) - 1;
    }
    m_focused = index;
    return index;
}

DownloadRows::Reaction DownloadRows::beginDownload()
{
    // Without an earlier startDownload no row is focused and nothing changes.
    if (m_focused < 0)
        return {};
    // A reused row starts over, so that its bytes column does not show the
    // previous transfer's count.
    m_rows[m_focused].subItems = {kLoading, QStringLiteral("0%"), QString()};
    return rowChanged(m_focused);
}

DownloadRows::Reaction DownloadRows::updateDownloadRow(const QString& name, const QString& state, const QString& bytes,
                                                       const QString& detail, bool* final)
{
    if (final)
        *final = false;
    const int index = find(name);
    if (index < 0)
        return {};
    QStringList& items = m_rows[index].subItems;
    // A row fresh from startDownload has a single text; padding makes the three writes below
    // valid.
    while (items.size() < 3)
        items << QString();
    const QString* texts[] = {&state, &bytes, &detail};
    // An empty text leaves its column as it was, so a caller can update one column alone.
    for (int i = 0; i < 3; ++i)
        if (!texts[i]->isEmpty())
            items[i] = *texts[i];
    // Progress updates stop here; another state, such as "Peruutettu", ends the download and sets
    // final.
    if (state.isEmpty() || state == kLoading)
        return {};
    if (final)
        *final = true;
    return rowChanged(index);
}

DownloadRows::Reaction DownloadRows::rowChanged(int index) const
{
    Reaction r;
    if (index < 0 || index >= m_rows.size() || m_rows[index].subItems.isEmpty())
        return r;
    const QString& state = m_rows[index].subItems.first();
    // "Lataus" enables cancelling, "Peruutettu" reports a cancel, and other states give false for
    // both.
    r.cancelEnabled = state == kLoading;
    r.cancelled = state == kCancelled;
    return r;
}
