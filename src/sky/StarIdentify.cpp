#include "sky/StarIdentify.h"

#include "astro/AngleFormat.h"
#include "astro/NumberText.h"
#include "astro/PlaceAngle.h"
#include "astro/Planets.h"
#include "astro/StarFields.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"
#include "core/ClockText.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

QString FromEngine(const std::string& text) { return QString::fromStdString(text); }

std::optional<double> ReadReal(const QString& text) { return astro::ReadRealNumber(text.toStdString()); }

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Whole degrees that fit the sexagesimal helpers.
std::optional<std::int16_t> ReadDegrees(const QString& text)
{
    const auto v = astro::ReadWholeNumber(text.toStdString());
    if (!v || *v < std::numeric_limits<std::int16_t>::min() || *v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

// Degrees and minutes texts as an angle; empty minutes count as 0.
std::optional<double> ReadDegMin(const QString& degText, const QString& minText)
{
    const auto deg = ReadDegrees(degText);
    const auto min = IsBlank(minText) ? std::optional<double>(0.0) : ReadReal(minText);
    if (!deg || !min)
        return std::nullopt;
    return astro::DegMinToDeg(*deg, *min, astro::HasMinusSign(degText.toStdString()));
}

QString SignedDegMin(double x)
{
    return (x < 0.0 ? QStringLiteral("-") : QString()) + FromEngine(astro::FormatDegMin(x));
}

// FormatDegMin writes no sign; the hemisphere letter gives it. A value shown as 0° 00.0' is
// south whichever side of zero the rounding noise left it (cos 90° is not exactly 0).
QString NorthSouth(double x)
{
    const bool north = x > 0.0 && astro::RoundToDecimals(x * 60.0, 1) > 0.0;
    return FromEngine(astro::FormatDegMin(x)) + (north ? QStringLiteral("  N") : QStringLiteral("  S"));
}

using PlanetFunction = astro::PlanetResult (*)(double, double, astro::BodyReport*);

PlanetFunction PlanetFor(const QString& name)
{
    static const std::pair<const char*, PlanetFunction> planets[] = {
        {"JUPITER", &astro::JupiterPlace}, {"MARS", &astro::MarsPlace},   {"MERKURIUS", &astro::MercuryPlace},
        {"SATURNUS", &astro::SaturnPlace}, {"VENUS", &astro::VenusPlace}, {"NEPTUNUS", &astro::NeptunePlace},
        {"URANUS", &astro::UranusPlace},
    };
    for (const auto& [planetName, function] : planets)
        if (name == QLatin1String(planetName))
            return function;
    return nullptr;
}

// Where a body stands for the observer, from its apparent place and horizontal parallax.
void PlaceForObserver(CandidateSlot& body, const SkyReading& sky, double jd0, double alpha, double delta,
                      double parallax)
{
    const astro::TopocentricPlace topo =
        astro::TopocentricRaDec(parallax, sky.longitude, sky.latitude, sky.height, sky.hoursUT, jd0, alpha, delta);
    const astro::SiderealTimes st = astro::SiderealTime(sky.hoursUT, jd0);
    const double gha = astro::GreenwichHourAngle(topo.alpha, st.apparent);
    const astro::HorizontalPlace hz =
        astro::EquatorialToHorizontal(sky.latitude, sky.longitude, sky.temperature, sky.pressure, topo.delta, gha);
    body.declination = topo.delta;
    body.hourAngle = hz.localHourAngle;
    body.altitude = hz.altitude;
    body.azimuth = hz.azimuth;
}

} // namespace

QStringList MagnitudeLimitItems()
{
    return {QStringLiteral("8.0"),  QStringLiteral("6.0"), QStringLiteral("5.0"), QStringLiteral("4.0"),
            QStringLiteral("3.0"),  QStringLiteral("2.0"), QStringLiteral("1.0"), QStringLiteral("-0.0"),
            QStringLiteral("-1.0"), QStringLiteral("-2.0")};
}

QStringList IdentifyPlanetNames()
{
    return {QStringLiteral("JUPITER"),  QStringLiteral("MARS"),  QStringLiteral("MERKURIUS"),
            QStringLiteral("SATURNUS"), QStringLiteral("VENUS"), QStringLiteral("NEPTUNUS"),
            QStringLiteral("URANUS")};
}

SkyContextValues SkyContextValuesOf(const SkyContext& model)
{
    return {model.place(), model.date(), model.beforeCommonEra(), model.utTime()};
}

SkyReading ReadSkyContext(const SkyContextValues& values)
{
    SkyReading sky;
    const ObservingPlace& p = values.place;
    const QString latMin = p.latMin.isEmpty() ? QStringLiteral("0.0") : p.latMin;
    const QString lonMin = p.lonMin.isEmpty() ? QStringLiteral("0.0") : p.lonMin;
    const double lat = astro::ParsePlaceAngle(p.latDeg.toStdString(), latMin.toStdString(), astro::kLatitudeLimit);
    const double lon = astro::ParsePlaceAngle(p.lonDeg.toStdString(), lonMin.toStdString(), astro::kLongitudeLimit);
    const auto height = astro::ReadWholeNumber(p.height.toStdString());
    const auto pressure = ReadReal(p.pressure);
    const auto temperature = ReadReal(p.temperature);
    const auto difference = ReadReal(p.difference);
    sky.placeOk = !IsBlank(p.latDeg) && !IsBlank(p.lonDeg) && lat != astro::kBadDegMin && lon != astro::kBadDegMin &&
                  height && pressure && temperature && difference;
    if (sky.placeOk) {
        sky.latitude = p.north ? lat : -lat;
        sky.longitude = p.west ? lon : -lon;
        sky.height = *height;
        sky.pressure = *pressure;
        sky.temperature = *temperature;
        sky.difference = *difference;
    } else {
        sky.messages << kIdentifyPlaceMessage;
        sky.raiseSkyWindow = true;
    }

    sky.dateOk = values.date.isValid();
    if (sky.dateOk) {
        sky.day = values.date.day();
        sky.month = values.date.month();
        sky.year = values.date.year();
        sky.beforeCommonEra = values.beforeCommonEra;
    } else {
        sky.messages << kInvalidDateMessage;
        sky.raiseSkyWindow = true;
    }

    ClockRec clock;
    bool timeOk = true;
    ParseClockTime(values.timeUT, clock, timeOk);
    sky.timeOk = timeOk;
    if (timeOk)
        sky.hoursUT = clock.hours + clock.minutes / 60.0 + clock.seconds / 3600.0;
    else
        sky.messages << kIdentifyTimeMessage;
    return sky;
}

SightReduction ReduceSight(const SightInput& sight, double height, double temperature, double pressure)
{
    SightReduction r;
    const auto altitude = ReadDegMin(sight.hmDeg, sight.hmMin);
    if (!altitude)
        r.messages << kSightAltitudeMessage;

    const auto limit = ReadReal(sight.magnitudeLimit);
    if (!limit || *limit < -4.0 || *limit > 8.0)
        r.messages << kMagnitudeLimitMessage;

    const auto azimuth = ReadReal(sight.azimuth);
    const bool azimuthOk = azimuth && *azimuth >= 0.0 && *azimuth <= 360.0;
    if (!azimuthOk)
        r.messages << kAzimuthMessage;

    if (!altitude || !azimuthOk || !limit)
        return r;
    r.ok = true;
    r.magnitudeLimit = *limit;

    const astro::SextantCorrectionsResult corrections = astro::SextantCorrections(height, temperature, pressure);
    r.dip = corrections.dip;
    r.refractionFactor = corrections.refractionFactor;
    r.apparentAltitude = *altitude + r.dip;
    r.edtAppHeight = SignedDegMin(r.apparentAltitude);
    r.refraction = astro::RefractionApparent(r.apparentAltitude, r.refractionFactor);
    r.observedAltitude = r.apparentAltitude - r.refraction;
    // The degree text keeps the sign of an altitude below the horizon, so that reading the
    // two texts back gives the same side of the horizon.
    const astro::DegMinTextPair texts = astro::DegMinTexts(r.observedAltitude);
    r.edtObsDeg = (r.observedAltitude < 0.0 ? QStringLiteral("-") : QString()) + FromEngine(texts.degrees);
    r.edtObsMin = FromEngine(texts.minutes);
    return r;
}

ObservedPlace ObservedToEquatorial(const QString& azimuthText, const QString& obsDegText, const QString& obsMinText,
                                   double latitude)
{
    ObservedPlace o;
    const auto zn = ReadReal(azimuthText);
    const auto ho = ReadDegMin(obsDegText, obsMinText);
    if (!zn || !ho) {
        o.message = kSightAltitudeMessage;
        return o;
    }
    o.ok = true;
    o.azimuth = *zn;
    o.altitude = *ho;
    using namespace astro;
    const double sinDelta = SinDeg(latitude) * SinDeg(*ho) + CosDeg(latitude) * CosDeg(*ho) * CosDeg(*zn);
    o.declination = ArcSinDeg(sinDelta);
    const double cosT =
        (SinDeg(*ho) - SinDeg(latitude) * SinDeg(o.declination)) / (CosDeg(latitude) * CosDeg(o.declination));
    // At a pole or in the zenith the hour angle is undefined; the meridian is as good as any.
    const double t = std::isfinite(cosT) ? ArcCosDeg(cosT) : 0.0;
    o.hourAngle = *zn >= 180.0 ? t : 360.0 - t;
    o.edtDeclination = NorthSouth(o.declination);
    o.edtLHA = FromEngine(FormatDegMin(o.hourAngle));
    o.edAzi2 = azimuthText + QStringLiteral("°");
    o.edHei2 = SignedDegMin(*ho);
    return o;
}

double CandidateDistance(double declination, double hourAngle, const SightTarget& target)
{
    // Hour angles on both sides of 0/360 are close: 359.8 and 0.3 differ by half a degree.
    const double dh = std::abs(astro::Norm180(astro::Norm360(hourAngle - target.hourAngle)));
    return std::abs(declination - target.declination) + dh;
}

void InsertCandidate(CandidateSlots& best, const CandidateSlot& body)
{
    const CandidateSlots old = best;
    const double d = body.distance;
    if (d < old[0].distance) {
        best[0] = body;
        if (old[0].distance < old[1].distance)
            best[1] = old[0];
        if (old[1].distance < old[2].distance)
            best[2] = old[1];
    } else if (d < old[1].distance) {
        best[1] = body;
        if (old[1].distance < old[2].distance)
            best[2] = old[1];
    } else if (d < old[2].distance) {
        best[2] = body;
    }
}

bool TestBody(CandidateSlots& best, const SkyReading& sky, const SightTarget& target, const QString& planetName)
{
    const PlanetFunction planet = PlanetFor(planetName);
    if (!planet)
        return false;
    const astro::JulianDay1900 jd =
        astro::JulianDayT1900(sky.day, sky.month, sky.year, sky.beforeCommonEra, sky.hoursUT);
    const astro::PlanetResult p = planet(jd.t1900, jd.jd0, nullptr);
    CandidateSlot body;
    body.name = planetName.left(15);
    // Saturn has no magnitude: "?" counts as 0. The others compare as their text shows them.
    double magnitude = 0.0;
    if (p.magnitude) {
        magnitude = astro::RoundToDecimals(*p.magnitude, 1);
        body.magnitudeText = FromEngine(astro::FixedText(magnitude, 1)).left(4);
    } else {
        body.magnitudeText = QStringLiteral("?");
    }
    if (magnitude > target.magnitudeLimit)
        return false;
    PlaceForObserver(body, sky, jd.jd0, p.alpha, p.delta, p.parallax);
    body.distance = CandidateDistance(body.declination, body.hourAngle, target);
    InsertCandidate(best, body);
    return true;
}

bool TestBody(CandidateSlots& best, const SkyReading& sky, const SightTarget& target, const StarRecord& star)
{
    const double magnitude = astro::ReadRealPrefix(star.magnitude.toStdString());
    if (magnitude > target.magnitudeLimit)
        return false;
    CandidateSlot body;
    body.name = star.name.left(15);
    body.magnitudeText = star.magnitude.left(4);
    const astro::JulianDay2000 jd =
        astro::JulianDayT2000(sky.day, sky.month, sky.year, sky.beforeCommonEra, sky.hoursUT);
    const astro::EquatorialPlace p = astro::StarApparentPlace(
        astro::StarRaHours(star.rightAscension.toStdString()), astro::StarDecDegrees(star.declination.toStdString()),
        astro::ReadRealPrefix(star.properMotionRa.toStdString()),
        astro::ReadRealPrefix(star.properMotionDec.toStdString()), jd.t2000);
    PlaceForObserver(body, sky, jd.jd0, p.alpha, p.delta, 0.0);
    body.distance = CandidateDistance(body.declination, body.hourAngle, target);
    InsertCandidate(best, body);
    return true;
}

CandidateRow CandidateTexts(const CandidateSlot& slot)
{
    // An empty slot shows empty fields rather than a body at 0 degrees.
    if (slot.isEmpty())
        return {};
    CandidateRow row;
    row.name = slot.name;
    row.magnitude = slot.magnitudeText;
    row.declination = NorthSouth(slot.declination);
    row.hourAngle = FromEngine(astro::FormatDegMin(slot.hourAngle));
    // Below the horizon the minus sign says so; the degrees alone would read as above it.
    row.altitude = SignedDegMin(slot.altitude);
    row.azimuth = FromEngine(astro::FixedText(slot.azimuth, 1)) + QStringLiteral("°");
    return row;
}

CandidateSearch FindCandidates(const SkyReading& sky, const SightTarget& target, const StarCatalogueFile& catalogue)
{
    CandidateSearch search;
    // A record whose numbers drive a formula off the scale is left out; the others still count.
    const auto test = [&](const auto& body) {
        try {
            if (TestBody(search.best, sky, target, body))
                ++search.bodiesTested;
        } catch (const std::domain_error&) {
        }
    };
    for (const QString& planet : IdentifyPlanetNames())
        test(planet);
    if (catalogue.readable) {
        for (const StarRecord& star : catalogue.records)
            if (!star.name.isEmpty())
                test(star);
    } else {
        search.messages << StarFileMissingMessage(catalogue.path);
    }

    const CandidateSlots& s = search.best;
    search.shown = {true, s[1].name != s[0].name, s[2].name != s[0].name && s[2].name != s[1].name};
    for (std::size_t i = 0; i < 3; ++i)
        if (search.shown[i])
            search.rows[i] = CandidateTexts(s[i]);
    return search;
}

IdentifyResult PrepareSight(const SightInput& sight, const SkyContextValues& values)
{
    IdentifyResult result;
    result.reductionShown = true;
    const SkyReading sky = ReadSkyContext(values);
    try {
        result.reduction = ReduceSight(sight, sky.height, sky.temperature, sky.pressure);
    } catch (const std::domain_error& e) {
        result.messages << QString::fromUtf8(e.what());
        return result;
    }
    result.messages << result.reduction.messages;
    if (!result.reduction.ok)
        return result;

    // A place, date or time that does not read would give candidates for somewhere else or
    // some other time: the messages are shown and nothing is searched.
    result.messages << sky.messages;
    result.raiseSkyWindow = sky.raiseSkyWindow;
    if (!sky.placeOk) {
        result.reduction.edtAppHeight.clear();
        result.reduction.edtObsDeg.clear();
        result.reduction.edtObsMin.clear();
    }
    if (!sky.ok())
        return result;

    result.observed =
        ObservedToEquatorial(sight.azimuth, result.reduction.edtObsDeg, result.reduction.edtObsMin, sky.latitude);
    if (!result.observed.ok) {
        result.messages << result.observed.message;
        return result;
    }
    result.converted = true;
    result.sky = sky;
    result.target = {result.observed.declination, result.observed.hourAngle, result.reduction.magnitudeLimit};
    return result;
}

void CompleteSight(IdentifyResult& result, CandidateSearch search)
{
    result.search = std::move(search);
    result.searched = true;
    result.messages << result.search.messages;
}

IdentifyResult IdentifySight(const SightInput& sight, const SkyContextValues& values,
                             const StarCatalogueFile& catalogue)
{
    IdentifyResult result = PrepareSight(sight, values);
    if (result.converted)
        CompleteSight(result, FindCandidates(result.sky, result.target, catalogue));
    return result;
}

IdentifyResult IdentifySight(const SightInput& sight, const SkyContextValues& values, const QString& cataloguePath)
{
    return IdentifySight(sight, values, ReadStarCatalogue(cataloguePath));
}
