#include "sky/StarCatalogue.h"

#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString DecodeField(QByteArrayView bytes)
{
    // Nearly every field is plain ASCII; the code page converter only for the rest.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(bytes);
    return FromCp1252(bytes.toByteArray());
}

StarRecord ParseRecord(QByteArrayView record)
{
    std::array<QString, kStarFieldCount> texts;
    qsizetype offset = 0;
    for (int i = 0; i < kStarFieldCount; ++i) {
        const int width = kStarFieldWidths[static_cast<std::size_t>(i)];
        const int length = std::min<int>(static_cast<unsigned char>(record[offset]), width - 1);
        texts[static_cast<std::size_t>(i)] = DecodeField(record.sliced(offset + 1, length));
        offset += width;
    }
    return {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
}

} // namespace

QStringList StarRecord::fields() const
{
    return {name, rightAscension, declination, properMotionRa, properMotionDec, sao, magnitude};
}

QList<StarRecord> ParseStarRecords(QByteArrayView bytes)
{
    QList<StarRecord> records;
    const qsizetype count = bytes.size() / kStarRecordSize;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.append(ParseRecord(bytes.sliced(i * kStarRecordSize, kStarRecordSize)));
    return records;
}

QByteArray EncodeStarRecord(const StarRecord& star)
{
    QByteArray out;
    out.reserve(kStarRecordSize);
    const QStringList texts = star.fields();
    for (int i = 0; i < kStarFieldCount; ++i) {
        const int width = kStarFieldWidths[static_cast<std::size_t>(i)];
        const QByteArray chars = ToCp1252(texts[i]).left(width - 1);
        out.append(static_cast<char>(chars.size()));
        out.append(chars);
        out.append(width - 1 - chars.size(), '\0');
    }
    return out;
}

QString StarFileMissingMessage(const QString& path)
{
    return QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista ") + path;
}

StarCatalogueFile ReadStarCatalogue(const QString& path)
{
    StarCatalogueFile file;
    file.path = path;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return file;
    file.readable = true;
    file.records = ParseStarRecords(f.readAll());
    return file;
}

StarList StarListOf(const QList<StarRecord>& records)
{
    StarList list;
    list.loaded = true;
    list.rows.reserve(records.size());
    for (const StarRecord& r : records)
        list.rows.append(r.fields());
    // The count leaves Polaris out of the navigation stars; an empty file shows 0, not -1.
    const qsizetype shown = std::max<qsizetype>(records.size() - 1, 0);
    list.countText = QStringLiteral("Tiedostossa tähtiä: ") + QString::number(shown);
    return list;
}

StarList LoadStarList(const QString& path)
{
    const StarCatalogueFile file = ReadStarCatalogue(path);
    if (!file.readable) {
        StarList list;
        list.message = StarFileMissingMessage(path);
        return list;
    }
    return StarListOf(file.records);
}

std::array<QString, kStarFieldCount> ChosenStarFields(const QStringList& cells)
{
    static constexpr std::array<int, kStarFieldCount> kLengths = {15, 12, 12, 8, 8, 6, 4};
    std::array<QString, kStarFieldCount> fields;
    for (int i = 0; i < kStarFieldCount && i < cells.size(); ++i)
        fields[static_cast<std::size_t>(i)] = cells[i].left(kLengths[static_cast<std::size_t>(i)]);
    return fields;
}

QStringList StarListHeadings()
{
    return {QStringLiteral("Nimi"), QStringLiteral("Rektaskensio"), QStringLiteral("Deklinaatio"),
            QStringLiteral("PrpA"), QStringLiteral("PrpD"),         QStringLiteral("SAO"),
            QStringLiteral("Vmagn")};
}

StarListColumns StarListColumnsFor(const QList<QStringList>& rows, const std::function<int(const QString&)>& width,
                                   int gap)
{
    const QStringList headings = StarListHeadings();
    StarListColumns x{};
    int at = kStarListColumns[0];
    for (int col = 0; col < kStarFieldCount; ++col) {
        x[static_cast<std::size_t>(col)] = at;
        int widest = width(headings[col]);
        for (const QStringList& row : rows)
            if (col < row.size())
                widest = std::max(widest, width(row[col]));
        at += widest + gap;
    }
    return x;
}

QList<PrintedText> StarListPrintout(const QList<QStringList>& rows, const QString& countText, int pageHeight,
                                    const StarListColumns& columns, bool headings)
{
    QList<PrintedText> out;
    out.append({1, 860, 50, 16, QStringLiteral("Luettelo navigaatiotähdistä")});
    const int step = pageHeight / 60 + 10;
    int page = 1;
    int rowsOnPage = 0;
    int capacity = 47;
    int y = 200;
    const auto head = [&] {
        if (!headings)
            return;
        const QStringList h = StarListHeadings();
        for (int col = 0; col < kStarFieldCount; ++col)
            out.append({page, columns[static_cast<std::size_t>(col)], y, 10, h[col]});
        y += step;
    };
    head();
    for (const QStringList& row : rows) {
        if (rowsOnPage == capacity) {
            ++page;
            rowsOnPage = 0;
            capacity = 48;
            y = 120;
            out.append({page, 1200, 50, 10, QString::number(page)});
            head();
        }
        for (int col = 0; col < kStarFieldCount && col < row.size(); ++col)
            out.append({page, columns[static_cast<std::size_t>(col)], y, 10, row[col]});
        if (row.size() > 1 && !row[1].isEmpty())
            y += step;
        ++rowsOnPage;
    }
    out.append({page, 300, y + 100, 10, countText});
    return out;
}
