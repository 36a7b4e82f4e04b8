#include "astro/BodyComputation.h"

#include "astro/AngleFormat.h"
#include "astro/Moon.h"
#include "astro/NumberText.h"
#include "astro/PlaceAngle.h"
#include "astro/Planets.h"
#include "astro/RiseSet.h"
#include "astro/StarFields.h"
#include "astro/Sun.h"
#include "astro/TimeScales.h"
#include "astro/Topocentric.h"

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace astro {

namespace {

// The text between the index-th and the next ":"; empty when there are too few.
std::string FieldAtColon(std::string_view text, int index)
{
    for (int i = 0; i < index; ++i) {
        const auto pos = text.find(':');
        if (pos == std::string_view::npos)
            return {};
        text.remove_prefix(pos + 1);
    }
    return std::string(text.substr(0, text.find(':')));
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The time field: hours 0..24 and minutes 0..60 whole, seconds 0..60; a missing minutes or
// seconds part counts as 00.
std::optional<double> ReadClockHours(const std::string& text)
{
    std::string minText = FieldAtColon(text, 1);
    std::string secText = FieldAtColon(text, 2);
    if (minText.empty())
        minText = "00";
    if (secText.empty())
        secText = "00";
    const auto h = ReadWholeNumber(FieldAtColon(text, 0));
    const auto m = ReadWholeNumber(minText);
    const auto s = ReadRealNumber(secText);
    if (!h || !m || !s || *h < 0 || *h > 24 || *m < 0 || *m > 60 || *s < 0 || *s > 60)
        return std::nullopt;
    return *h + *m / 60.0 + *s / 3600.0;
}

struct Place {
    double latitude;
    double longitude; // west positive
    double height;
    double pressure;
    double temperature;
};

std::optional<Place> ReadPlace(const BodyInput& in)
{
    if (IsBlank(in.latDeg) || IsBlank(in.lonDeg))
        return std::nullopt;
    const std::string latMin = in.latMin.empty() ? "0.0" : in.latMin;
    const std::string lonMin = in.lonMin.empty() ? "0.0" : in.lonMin;
    double lat = ParsePlaceAngle(in.latDeg, latMin, kLatitudeLimit);
    double lon = ParsePlaceAngle(in.lonDeg, lonMin, kLongitudeLimit);
    const auto height = ReadWholeNumber(in.height);
    const auto pressure = ReadRealNumber(in.pressure);
    const auto temperature = ReadRealNumber(in.temperature);
    if (lat == kBadDegMin || lon == kBadDegMin || !height || !pressure || !temperature)
        return std::nullopt;
    if (in.south)
        lat = -lat;
    if (in.east)
        lon = -lon;
    return Place{lat, lon, static_cast<double>(*height), *pressure, *temperature};
}

std::string ShortDate(int day, int month, int year)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%d.%04d", day, month, year);
    return std::string(buf).substr(0, 10);
}

enum class Kind { Sun, Moon, Star, Planet };

struct BodyPlace {
    double alpha;
    double delta;
    double parallax;
    double moonDistance; // km, the Moon only
};

using PlanetFunction = PlanetResult (*)(double, double, BodyReport*);

PlanetFunction PlanetFor(const std::string& name)
{
    if (name == kBodyJupiter)
        return &JupiterPlace;
    if (name == "MARS")
        return &MarsPlace;
    if (name == "MERKURIUS")
        return &MercuryPlace;
    if (name == kBodySaturn)
        return &SaturnPlace;
    if (name == "NEPTUNUS")
        return &NeptunePlace;
    if (name == "URANUS")
        return &UranusPlace;
    return &VenusPlace;
}

Kind KindOf(const std::string& name)
{
    if (name == kBodySun)
        return Kind::Sun;
    if (name == kBodyMoon)
        return Kind::Moon;
    if (name == kBodyStar)
        return Kind::Star;
    return Kind::Planet;
}

// The time arguments of one instant: the planets count from 1900, everything else from 2000.
struct TimeArguments {
    double jd0;
    double t;          // centuries of the instant on the body's scale
    double deltaTArgs; // the centuries Delta T is taken at
};
TimeArguments TimeArgumentsOf(const BodyInput& in, Kind kind, double hours)
{
    if (kind == Kind::Planet) {
        const JulianDay1900 jd = JulianDayT1900(in.day, in.month, in.year, in.beforeCommonEra, hours);
        return {jd.jd0, jd.t1900, jd.t2000At0h};
    }
    const JulianDay2000 jd = JulianDayT2000(in.day, in.month, in.year, in.beforeCommonEra, hours);
    return {jd.jd0, jd.t2000, jd.t2000};
}

// The body of the input at any instant; with a report its lines are written, and the
// window's magnitude and phase texts are filled.
class BodyModel {
public:
    BodyModel(const BodyInput& in, Kind kind)
        : m_kind(kind), m_planet(PlanetFor(in.bodyName)),
          m_starRa(kind == Kind::Star ? StarRaHours(in.star.rightAscension) : 0.0),
          m_starDec(kind == Kind::Star ? StarDecDegrees(in.star.declination) : 0.0),
          m_starPmRa(ReadRealPrefix(in.star.properMotionRa)), m_starPmDec(ReadRealPrefix(in.star.properMotionDec))
    {}

    BodyPlace at(double t, double jd0, BodyReport* report, BodyOutput* out) const
    {
        switch (m_kind) {
        case Kind::Sun: {
            const SunApparentResult s = SunApparent(t, report);
            return {s.alpha, s.delta, s.parallax, 0.0};
        }
        case Kind::Moon: {
            const MoonResult m = MoonPlace(t, report);
            if (out) {
                out->illuminatedPercent = m.percentText + "%";
                out->phaseText = m.phaseText;
            }
            return {m.alpha, m.delta, m.parallax, m.distance};
        }
        case Kind::Star: {
            const EquatorialPlace s = StarApparentPlace(m_starRa, m_starDec, m_starPmRa, m_starPmDec, t, report);
            return {s.alpha, s.delta, 0.0, 0.0};
        }
        case Kind::Planet:
            break;
        }
        const PlanetResult p = m_planet(t, jd0, report);
        if (out) {
            if (p.magnitude)
                out->magnitude = FixedText(RoundToDecimals(*p.magnitude, 1), 1);
            else
                out->magnitudeVisible = false;
        }
        return {p.alpha, p.delta, p.parallax, 0.0};
    }

private:
    Kind m_kind;
    PlanetFunction m_planet;
    double m_starRa, m_starDec, m_starPmRa, m_starPmDec;
};

void SetVisibility(const BodyInput& in, Kind kind, BodyOutput& out)
{
    out.title = kind == Kind::Star ? in.star.name : in.bodyName;
    out.satellitesVisible = in.bodyName == kBodyJupiter;
    out.phaseVisible = kind == Kind::Moon;
    out.twilightVisible = kind == Kind::Sun;
    out.magnitudeVisible = kind != Kind::Moon && kind != Kind::Sun;
}

// Delta T of the computation: the table's, the recent table's after 2000, or the sky window's
// field; an empty field is to be filled with the value used.
double DeltaTFor(const BodyInput& in, const TimeArguments& args, BodyOutput& out)
{
    double deltaT = DeltaT(args.deltaTArgs);
    // The recent table is for the years of the common era only.
    if (!in.beforeCommonEra && in.year > 2000)
        deltaT = DeltaTRecent(in.year, in.month);
    if (!in.deltaTFieldVisible)
        return deltaT;
    if (IsBlank(in.deltaT)) {
        out.deltaTFieldText = FixedText(deltaT, 1);
    } else if (const auto typed = ReadRealNumber(in.deltaT)) {
        deltaT = *typed;
    } else {
        out.messages.emplace_back(kDecimalPointMessage);
        deltaT = ReadRealPrefix(in.deltaT);
    }
    return deltaT;
}

// The place at the observer: right ascension, declination, hour angles, altitude and azimuth.
void FillSkyPlace(const Place& place, double hoursUT, const TimeArguments& args, double deltaT, Kind kind,
                  const BodyPlace& geo, BodyOutput& out)
{
    BodyReport& report = out.report;
    const TopocentricPlace topo = TopocentricRaDec(geo.parallax, place.longitude, place.latitude, place.height, hoursUT,
                                                   args.jd0, geo.alpha, geo.delta);
    out.julianDay = FixedText(args.jd0, 1);
    out.deltaT = FixedText(deltaT, 1) + " sek";
    out.rightAscension = FormatHms(topo.alpha / 15.0);
    out.declination = FormatDms(topo.delta) + (topo.delta > 0.0 ? "  P" : "  E");

    const SiderealTimes st = SiderealTime(hoursUT, args.jd0);
    report.add("Näennäinen tähtiaika:", FormatHms(st.apparent));
    const double gha = GreenwichHourAngle(topo.alpha, st.apparent);
    out.greenwichHourAngle = FormatDms(gha);

    const HorizontalPlace hz =
        EquatorialToHorizontal(place.latitude, place.longitude, place.temperature, place.pressure, topo.delta, gha);
    out.localHourAngle = FormatDegMin(hz.localHourAngle);
    report.add("Korkeus", FixedText(hz.altitude, 5) + "°");
    report.add("Atsimuutti", FixedText(hz.azimuth, 5) + "°");
    out.altitude = (hz.altitude < 0.0 ? "-" : "") + FormatDegMin(hz.altitude);
    out.azimuth = FixedText(hz.azimuth, 1) + "°";
    const double apparentAltitude = hz.altitude + hz.refraction;
    out.refractionVisible = apparentAltitude >= 0.0;
    if (out.refractionVisible)
        out.refractionAltitude = FormatDegMin(apparentAltitude);
    if (kind == Kind::Moon)
        MoonSemidiameterLine(geo.moonDistance, hz.altitude, report);
}

// Rising, transit and setting (and the Sun's twilights) from the places at 0h dynamical
// time of three days; nothing but the text when the body does not rise.
void FillRiseSet(const BodyInput& in, Kind kind, const BodyModel& body, const Place& place, double deltaT,
                 BodyOutput& out)
{
    const std::optional<double> diffValue = ReadRealNumber(in.difference);
    const double diff = diffValue ? *diffValue : ReadRealPrefix(in.difference);
    const TimeArguments td = TimeArgumentsOf(in, kind, deltaT / 3600.0);
    std::array<double, 3> alphas{}, deltas{};
    for (int i = 0; i < 3; ++i) {
        const BodyPlace p = body.at(td.t + (i - 1) / 36525.0, td.jd0 + (i - 1), nullptr, nullptr);
        alphas[static_cast<std::size_t>(i)] = p.alpha;
        deltas[static_cast<std::size_t>(i)] = p.delta;
    }
    const auto riseSet = [&](double h0) {
        return RiseTransitSet(alphas, deltas, h0, deltaT, place.longitude, place.latitude, td.jd0, diff);
    };
    const double h0 = kind == Kind::Sun ? kH0Sun : kind == Kind::Moon ? kH0Moon : kH0StarOrPlanet;
    const RiseTransitSetResult first = riseSet(h0);
    if (!first.hasEvents()) {
        out.rising = first.text;
        return;
    }
    const auto local = [&](double m) { return FormatLocalHm(24.0 * m, diff); };
    out.rising = local(first.m1);
    out.transit = local(first.m0);
    out.setting = local(first.m2);
    if (kind != Kind::Sun)
        return;
    const std::array<std::pair<std::string*, std::string*>, 3> twilightFields = {
        std::pair{&out.civilBegins, &out.civilEnds}, std::pair{&out.nauticalBegins, &out.nauticalEnds},
        std::pair{&out.astronomicalBegins, &out.astronomicalEnds}};
    for (std::size_t i = 0; i < twilightFields.size(); ++i) {
        const RiseTransitSetResult tw = riseSet(kSunAltitudes[i + 1]);
        if (tw.hasEvents()) {
            *twilightFields[i].first = local(tw.m1);
            *twilightFields[i].second = local(tw.m2);
        }
    }
}

void Compute(const BodyInput& in, BodyOutput& out)
{
    const Kind kind = KindOf(in.bodyName);
    SetVisibility(in, kind, out);

    const std::optional<Place> place = ReadPlace(in);
    if (!place) {
        out.failure = BodyFailure::Place;
        out.messages.emplace_back(kPlaceMessage);
        out.raiseSkyWindow = true;
        return;
    }
    out.report.add("Paikan latitudi:", FormatDms(place->latitude));
    out.report.add("Paikan longitudi:", FormatDms(place->longitude));
    out.report.add("Päivämäärä:", ShortDate(in.day, in.month, in.year));

    const std::optional<double> hoursUT = ReadClockHours(in.timeUT);
    if (!hoursUT) {
        out.failure = BodyFailure::Time;
        out.messages.emplace_back(kTimeMessage);
        return;
    }
    out.report.add("Aika Utc:", in.timeUT.substr(0, 10));
    out.report.add("", "");

    const TimeArguments args = TimeArgumentsOf(in, kind, *hoursUT);
    const double deltaT = DeltaTFor(in, args, out);
    const BodyModel body(in, kind);
    const BodyPlace geo = body.at(args.t, args.jd0, &out.report, &out);
    if (kind == Kind::Star)
        out.magnitude = in.star.magnitude;
    FillSkyPlace(*place, *hoursUT, args, deltaT, kind, geo, out);
    FillRiseSet(in, kind, body, *place, deltaT, out);
}

} // namespace

BodyOutput ComputeBody(const BodyInput& in)
{
    BodyOutput out;
    try {
        Compute(in, out);
    } catch (const std::domain_error& e) {
        // Absurd inputs (a Delta T of 1e300 s) can drive a tangent off the scale; the
        // window reports it as an error and keeps what it had filled.
        out.failure = BodyFailure::Computation;
        out.messages.emplace_back(e.what());
    }
    return out;
}

std::vector<BodyFieldRow> BodyFieldRows(const BodyOutput& o)
{
    return {
        {BodyField::Title, "Taivaankappale", &o.title},
        {BodyField::JulianDay, "Juliaaniset päivät", &o.julianDay},
        {BodyField::DeltaT, "Delta aikaero", &o.deltaT},
        {BodyField::RightAscension, "Rektaskensio", &o.rightAscension},
        {BodyField::Declination, "Deklinaatio", &o.declination},
        {BodyField::GreenwichHourAngle, "Greenwich tuntikulma", &o.greenwichHourAngle},
        {BodyField::LocalHourAngle, "Paikallistuntikulma", &o.localHourAngle},
        {BodyField::Altitude, "Hc  Korkeus", &o.altitude},
        {BodyField::Azimuth, "z   Atsimuutti", &o.azimuth},
        {BodyField::RefractionAltitude, "Korkeus, jossa horisonttirefraktio", &o.refractionAltitude,
         o.refractionVisible},
        {BodyField::Rising, "Nousu", &o.rising},
        {BodyField::Transit, "Ohitus", &o.transit},
        {BodyField::Setting, "Lasku", &o.setting},
        {BodyField::CivilBegins, "Siviilihämärä", &o.civilBegins},
        {BodyField::CivilEnds, "Siviilihämärä loppuu", &o.civilEnds},
        {BodyField::NauticalBegins, "Nauttinen hämärä", &o.nauticalBegins},
        {BodyField::NauticalEnds, "Nauttinen hämärä loppuu", &o.nauticalEnds},
        {BodyField::AstronomicalBegins, "Astronominen hämärä", &o.astronomicalBegins},
        {BodyField::AstronomicalEnds, "Astronominen hämärä loppuu", &o.astronomicalEnds},
        {BodyField::Magnitude, "Visuaalinen magnitudi", &o.magnitude, o.magnitudeVisible},
        {BodyField::Phase, "Vaihe", &o.illuminatedPercent, o.phaseVisible},
    };
}

} // namespace astro
