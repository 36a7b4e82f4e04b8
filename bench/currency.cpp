// The converter's work per keystroke (47 sums), reading a rates page of the
// largest size the download accepts (1 MB) in both page forms, and saving
// rahix.ini as the window does on every close.
#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RahixSettings.h"
#include "tools/currency/RatesPage.h"
#include "tools/currency/RatesService.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QStringList someRates()
{
    QStringList rates;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const CurrencyRow& row = CurrencyRows()[i];
        rates << (row.builtInRate ? QString::fromLatin1(row.builtInRate) : QString::number(0.5 + i * 13.37, 'f', 4));
    }
    return rates;
}

// A text page: rows inside the table, filler text around it, up to `size` bytes.
QByteArray textPage(qsizetype size)
{
    QByteArray page = "HTTP/1.1 200 OK\r\n\r\n<p>P\xE4ivitetty/ 14.12.2006 klo 16</p>\r\nValuta Medelkurs\r\n";
    int i = 0;
    while (page.size() < size) {
        const CurrencyRow& row = CurrencyRows()[i % kStoredCurrencyCount];
        page += QByteArray(row.code) + "   " + QByteArray::number(i % 1000) + ",1234  x\r\n";
        if (++i % 50 == 0)
            page += "<p>valiteksti ilman kursseja</p>\r\nEUR 1\r\n";
    }
    return page;
}

QByteArray xmlPage(qsizetype size)
{
    QByteArray page = "HTTP/1.1 200 OK\r\n\r\n<?xml version='1.0'?><Envelope><Cube><Cube time='2024-06-05'>\n";
    int i = 0;
    while (page.size() < size - 40) {
        const CurrencyRow& row = CurrencyRows()[i++ % kStoredCurrencyCount];
        page += "<Cube currency='" + QByteArray(row.code) + "' rate='" + QByteArray::number(i % 1000) + ".1234'/>\n";
    }
    return page + "</Cube></Cube></Envelope>\n";
}

void BM_RecalculateSums(benchmark::State& state)
{
    const QStringList rates = someRates();
    for (auto _ : state) {
        const ConversionOutcome out = ChangeAmount(QStringLiteral("1234.56"), 0, rates);
        benchmark::DoNotOptimize(out.sums);
    }
}
BENCHMARK(BM_RecalculateSums);

void BM_ParseTextPage(benchmark::State& state)
{
    const QByteArray page = textPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseRatesPage(page).rates.size());
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_ParseTextPage)->Arg(4096)->Arg(kLargestRatesAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseXmlPage(benchmark::State& state)
{
    const QByteArray page = xmlPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseRatesPage(page).rates.size());
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_ParseXmlPage)->Arg(2048)->Arg(kLargestRatesAnswer)->Unit(benchmark::kMillisecond);

// Forty key writes, each an atomic rewrite of the file.
void BM_SaveRahixIni(benchmark::State& state)
{
    QTemporaryDir dir;
    RahixSave save;
    save.url = DefaultRatesUrl();
    save.date = QStringLiteral("5.6.2024");
    save.rates = someRates();
    save.today = QDate(2024, 6, 7);
    save.place = FormPlace{100, 200};
    const QString path = dir.filePath(QStringLiteral("rahix.ini"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveRahixSettings(path, save));
}
BENCHMARK(BM_SaveRahixIni)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
