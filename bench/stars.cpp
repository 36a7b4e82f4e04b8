// Speed of the star tools: reading a catalogue of 10,000 records into the star window's
// rows, one identification against it, and the Jupiter picture.

#include "astro/JupiterMoons.h"
#include "sky/StarCatalogue.h"
#include "sky/StarIdentify.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A catalogue of n records: the shipped stars' kind of texts with their places spread out.
QByteArray Catalogue(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        const StarRecord s{QStringLiteral("Star %1").arg(i),
                           QStringLiteral("%1:%2:%3.000")
                               .arg(i % 24, 2, 10, QLatin1Char('0'))
                               .arg(i % 60, 2, 10, QLatin1Char('0'))
                               .arg(i % 59),
                           QStringLiteral("%1:%2:%3.00").arg(i % 179 - 89).arg(i % 60).arg(i % 60),
                           QStringLiteral("0.00123"),
                           QStringLiteral("-0.0456"),
                           QString::number(100000 + i),
                           QStringLiteral("%1").arg(double(i % 70) / 10.0 - 1.0, 0, 'f', 2)};
        bytes += EncodeStarRecord(s);
    }
    return bytes;
}

void BM_LoadStarList10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mstars.dat"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Catalogue(10000));
    f.close();
    for (auto _ : state) {
        const StarList list = LoadStarList(path);
        benchmark::DoNotOptimize(list.rows.size());
    }
}
BENCHMARK(BM_LoadStarList10000)->Unit(benchmark::kMillisecond);

void BM_IdentifySight10000(benchmark::State& state)
{
    StarCatalogueFile catalogue;
    catalogue.path = QStringLiteral("Mstars.dat");
    catalogue.readable = true;
    catalogue.records = ParseStarRecords(Catalogue(10000));
    ObservingPlace place;
    place.latDeg = QStringLiteral("60");
    place.latMin = QStringLiteral("10");
    place.lonDeg = QStringLiteral("24");
    place.lonMin = QStringLiteral("57");
    place.height = QStringLiteral("10");
    place.pressure = QStringLiteral("1010");
    place.temperature = QStringLiteral("10");
    place.difference = QStringLiteral("-2");
    const SkyContextValues sky{place, QDate(2024, 1, 15), false, QStringLiteral("18:00:00")};
    const SightInput sight{QStringLiteral("35"), QStringLiteral("12.5"), QStringLiteral("143.2"),
                           QStringLiteral("8.0")};
    for (auto _ : state) {
        const IdentifyResult r = IdentifySight(sight, sky, catalogue);
        benchmark::DoNotOptimize(r.search.best[0].distance);
    }
}
BENCHMARK(BM_IdentifySight10000)->Unit(benchmark::kMillisecond);

class NullCanvas : public astro::JupiterCanvas {
public:
    void disk(astro::CanvasBox, astro::CanvasColor, astro::CanvasColor, int) override {}
    void text(astro::CanvasPoint at, const std::string&, astro::CanvasColor) override { benchmark::DoNotOptimize(at); }
};

void BM_JupiterMoonsPicture(benchmark::State& state)
{
    double hours = 0;
    NullCanvas canvas;
    for (auto _ : state) {
        const astro::JupiterMoonCoordinates m = astro::JupiterMoonsLow(2460325.5, hours);
        benchmark::DoNotOptimize(astro::DrawJupiterMoons(m, true, astro::kJupiterPictureWidth, canvas));
        hours += 1e-6;
    }
}
BENCHMARK(BM_JupiterMoonsPicture);

} // namespace

BENCHMARK_MAIN();
