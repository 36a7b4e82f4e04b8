#pragma once

// The star catalogue "Mstars.dat": fixed records of 73 bytes without a header. Every field is
// a length byte, the characters (Windows-1252) and unused bytes up to the field's width.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

inline const QString kStarFileName = QStringLiteral("Mstars.dat");
inline constexpr qsizetype kStarRecordSize = 73;
inline constexpr int kStarFieldCount = 7;
// Byte widths of the fields, the length byte included: name, right ascension, declination,
// the two proper motions, SAO number, visual magnitude.
inline constexpr std::array<int, kStarFieldCount> kStarFieldWidths = {16, 13, 13, 9, 9, 7, 6};

struct StarRecord {
    QString name;
    QString rightAscension;  // J2000, "hh:mm:ss.sss"
    QString declination;     // J2000, "dd:mm:ss.ss", "-" in the south
    QString properMotionRa;  // seconds of time a year
    QString properMotionDec; // seconds of arc a year
    QString sao;             // SAO catalogue number
    QString magnitude;       // visual magnitude
    QStringList fields() const;
    friend bool operator==(const StarRecord&, const StarRecord&) = default;
};

// The records of the catalogue's bytes, in file order: the size divided by 73, a short last
// record ignored. A length byte larger than its field reads only up to the field's width.
QList<StarRecord> ParseStarRecords(QByteArrayView bytes);
// One record of exactly 73 bytes; texts longer than their field are cut to it.
QByteArray EncodeStarRecord(const StarRecord& star);

// " Tiedosto puuttuu tai sitä ei voi aukaista " followed by the path.
QString StarFileMissingMessage(const QString& path);

struct StarCatalogueFile {
    QString path;
    bool readable = false; // false: missing or cannot be opened
    QList<StarRecord> records;
};
StarCatalogueFile ReadStarCatalogue(const QString& path);

// What the star window's grid and count label show.
struct StarList {
    bool loaded = false;     // false: the grid keeps what it had and `message` is shown
    QString message;         // the missing-file message
    QList<QStringList> rows; // seven cells a row, in file order
    QString countText;       // lblNumberStars: "Tiedostossa tähtiä: " and the records minus one
};
StarList LoadStarList(const QString& path);
StarList StarListOf(const QList<StarRecord>& records);

// The chosen row's cells as the window's fields Edit1 to Edit7 take them, cut to 15, 12, 12,
// 8, 8, 6 and 4 characters (missing cells are empty).
std::array<QString, kStarFieldCount> ChosenStarFields(const QStringList& cells);
inline const QString kChooseStarMessage = QStringLiteral("Valitse jokin tähti");

// One text of the printed star list, in printer units of its page (pages count from 1).
struct PrintedText {
    int page = 1;
    int x = 0;
    int y = 0;
    int pointSize = 10;
    QString text;
    friend bool operator==(const PrintedText&, const PrintedText&) = default;
};
// Where the printed list's seven columns begin, in printer units.
using StarListColumns = std::array<int, kStarFieldCount>;
// 310 units apart from 300: room enough only where a unit is large (a 300 dpi page) or the
// type small.
inline constexpr StarListColumns kStarListColumns = {300, 610, 920, 1230, 1540, 1850, 2160};
// The window's column headings, printed above the columns.
QStringList StarListHeadings();
// Columns from 300 as wide as their widest text (the heading included) and a gap, for the
// printer's own type.
StarListColumns StarListColumnsFor(const QList<QStringList>& rows, const std::function<int(const QString&)>& width,
                                   int gap);
// "Tu&losta tähtiluettelo": the title, every row's cells, later pages' numbers and the count.
// With headings each page's columns are headed as in the window, one row lower.
QList<PrintedText> StarListPrintout(const QList<QStringList>& rows, const QString& countText, int pageHeight,
                                    const StarListColumns& columns = kStarListColumns, bool headings = false);
