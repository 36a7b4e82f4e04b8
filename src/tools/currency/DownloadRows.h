#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The download window's list without the widget: one row per download name
// ("Valuta.txt") with its sub-items state ("Tila"), bytes ("Vaihe") and
// detail (no column), and the focused row.
class DownloadRows {
public:
    struct Row {
        QString name;
        QStringList subItems; // state, bytes, detail
    };

    // What a row's state asks of the window.
    struct Reaction {
        bool cancelEnabled = false; // "Peruuta": only while the row loads
        bool cancelled = false;     // the user's own "Peruuta" ended it
    };

    // Finds or adds the row and focuses it; returns its index.
    int startDownload(const QString& name);
    // A transfer starts for the focused row: "Lataus", "0%" and no detail.
    Reaction beginDownload();
    // A report of the transfer named `name`; empty texts change nothing.
    // `final` is set for an end ("Valmis", "Peruutettu", "Virhe: ..."): the window comes to the front.
    Reaction updateDownloadRow(const QString& name, const QString& state, const QString& bytes, const QString& detail,
                               bool* final = nullptr);
    // The reaction to a row's state (the list's change event).
    Reaction rowChanged(int index) const;

    const QList<Row>& rows() const { return m_rows; }
    int focused() const { return m_focused; }
    QString focusedName() const { return m_focused >= 0 ? m_rows[m_focused].name : QString(); }

private:
    int find(const QString& name) const;

    QList<Row> m_rows;
    int m_focused = -1;
};
