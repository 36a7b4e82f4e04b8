/*
 * Holds unit families and their types in two vectors and converts values between types of one
 * family. Registration fills both vectors: a type's record goes into m_types and its identifier
 * into its family's list, and lookups, removal and conversion rely on the two agreeing. The public
 * methods that read or change the vectors take m_mutex themselves, while the private lookups
 * expect it to be held. A conversion looks up both types under the lock, then computes through the
 * family's common unit outside it.
 */
#include "converter/UnitRegistry.h"

#include "converter/StandardUnits.h"

#include <algorithm>
#include <cmath>

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// Takes no lock, so the caller must hold m_mutex. The pointer leads into the vector and is good
// only until the lock is released or m_families changes.
const UnitRegistry::Family* UnitRegistry::family(FamilyId id) const
{
    for (const auto& f : m_families)
        if (f.id == id)
            return &f;
    return nullptr;
}

// Same terms as the family lookup: call with m_mutex held, and don't keep the pointer past it.
const UnitRegistry::Type* UnitRegistry::type(TypeId id) const
{
    for (const auto& t : m_types)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Identifiers go round the 16-bit range before one is used again, so a stale
// identifier of an unregistered family does not at once name a new one.
std::uint16_t UnitRegistry::nextFree(std::uint16_t& last, bool familyIds) const
{
    std::uint16_t candidate = last;
    // At most 65535 tries, one for each nonzero identifier, so a full range ends in the error
    // below and leaves `last` as it was.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        // Skips 0 on wrapping: after 65535 comes 1, and a fresh registry, starting from 0, also
        // gives 1 first.
        candidate = candidate == 0xFFFF ? 1 : std::uint16_t(candidate + 1);
        if (familyIds ? family(candidate) == nullptr : type(candidate) == nullptr) {
            last = candidate;
            return candidate;
        }
    }
    throw ConversionError(familyIds ? "No free conversion family identifier" : "No free conversion type identifier");
}

FamilyId UnitRegistry::registerFamily(const std::string& description)
{
    std::lock_guard lock(m_mutex);
    // The comparison is exact, so "mass" could stand beside "Mass".
    for (const auto& f : m_families)
        if (f.description == description)
            throw ConversionError("Conversion family " + quoted(description) + " already registered");
    const FamilyId id = nextFree(m_lastFamily, true);
    m_families.push_back({id, description, {}});
    return id;
}

TypeId UnitRegistry::registerType(FamilyId familyId, std::unique_ptr<ConversionType> unit)
{
    if (!unit)
        throw ConversionError("No conversion type to register");
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_families.begin(), m_families.end(), [&](const Family& f) { return f.id == familyId; });
    if (it == m_families.end())
        throw ConversionError("Unknown conversion family " + std::to_string(familyId));
    // Descriptions need to be unique only within one family. The lookup's result is used unchecked
    // because each listed identifier has its record in m_types.
    for (TypeId existing : it->types)
        if (type(existing)->unit->description() == unit->description())
            throw ConversionError("Conversion type " + quoted(unit->description()) + " already registered in " +
                                  quoted(it->description));
    const TypeId id = nextFree(m_lastType, false);
    m_types.push_back({id, familyId, std::shared_ptr<const ConversionType>(std::move(unit))});
    it->types.push_back(id);
    return id;
}

// Takes no lock here: the overload it calls locks m_mutex, which is not recursive, so locking
// twice would hang.
TypeId UnitRegistry::registerType(FamilyId family, const std::string& description, double factor)
{
    return registerType(family, std::make_unique<FactorType>(description, factor));
}

TypeId UnitRegistry::registerType(FamilyId family, const std::string& description, FunctionType::Function toCommon,
                                  FunctionType::Function fromCommon)
{
    return registerType(family,
                        std::make_unique<FunctionType>(description, std::move(toCommon), std::move(fromCommon)));
}

void UnitRegistry::unregisterFamily(FamilyId familyId)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_families.begin(), m_families.end(), [&](const Family& f) { return f.id == familyId; });
    if (it == m_families.end())
        throw ConversionError("Unknown conversion family " + std::to_string(familyId));
    // The types go together with the family, or their records would stay convertible without a
    // family. The identifier counters are not set back, and a conversion already past its lookup
    // finishes on its own shared pointers.
    std::erase_if(m_types, [&](const Type& t) { return t.family == familyId; });
    m_families.erase(it);
}

std::vector<FamilyId> UnitRegistry::families() const
{
    std::lock_guard lock(m_mutex);
    std::vector<FamilyId> ids;
    for (const auto& f : m_families)
        ids.push_back(f.id);
    return ids;
}

std::vector<TypeId> UnitRegistry::types(FamilyId familyId) const
{
    std::lock_guard lock(m_mutex);
    const Family* f = family(familyId);
    if (!f)
        throw ConversionError("Unknown conversion family " + std::to_string(familyId));
    // Returns a copy, so the caller can walk it without the lock; a family may be unregistered
    // meanwhile, and its identifiers then raise the unknown error.
    return f->types;
}

std::string UnitRegistry::familyDescription(FamilyId familyId) const
{
    std::lock_guard lock(m_mutex);
    const Family* f = family(familyId);
    if (!f)
        throw ConversionError("Unknown conversion family " + std::to_string(familyId));
    return f->description;
}

std::string UnitRegistry::typeDescription(TypeId typeId) const
{
    std::lock_guard lock(m_mutex);
    const Type* t = type(typeId);
    if (!t)
        throw ConversionError("Unknown conversion type " + std::to_string(typeId));
    return t->unit->description();
}

FamilyId UnitRegistry::familyOf(TypeId typeId) const
{
    std::lock_guard lock(m_mutex);
    const Type* t = type(typeId);
    if (!t)
        throw ConversionError("Unknown conversion type " + std::to_string(typeId));
    return t->family;
}

std::optional<FamilyId> UnitRegistry::findFamily(std::string_view description) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& f : m_families)
        if (f.description == description)
            return f.id;
    return std::nullopt;
}

// An unknown family gives no result here, whereas types() throws for it.
std::optional<TypeId> UnitRegistry::findType(FamilyId familyId, std::string_view description) const
{
    std::lock_guard lock(m_mutex);
    const Family* f = family(familyId);
    if (!f)
        return std::nullopt;
    for (TypeId id : f->types)
        if (type(id)->unit->description() == description)
            return id;
    return std::nullopt;
}

double UnitRegistry::convert(double value, TypeId from, TypeId to) const
{
    // Shared ownership keeps both units alive after the lock is released, even if another thread
    // unregisters their family before the arithmetic is done.
    std::shared_ptr<const ConversionType> source;
    std::shared_ptr<const ConversionType> target;
    {
        std::lock_guard lock(m_mutex);
        const Type* a = type(from);
        const Type* b = type(to);
        if (!a)
            throw ConversionError("Unknown conversion type " + std::to_string(from));
        if (!b)
            throw ConversionError("Unknown conversion type " + std::to_string(to));
        if (a->family != b->family)
            throw ConversionError("Incompatible conversion types " + quoted(a->unit->description()) + " and " +
                                  quoted(b->unit->description()));
        source = a->unit;
        target = b->unit;
    }
    // The units run outside the lock: they may read program-wide rates.
    const double result = target->fromCommon(source->toCommon(value));
    // Catches an overflow or a division by zero, and also an infinite or NaN input that comes
    // through the arithmetic. As a normal case, 1 Inches to Centimeters is 1 x 0.0254 / 0.01 =
    // 2.54.
    if (!std::isfinite(result))
        throw ConversionError("Conversion result out of range");
    return result;
}

UnitRegistry& ProgramRegistry()
{
    static UnitRegistry registry;
    // The static's initialiser runs the registration once, with concurrent first callers waiting
    // for it. The registry is passed in because calling ProgramRegistry() from within the
    // registration would re-enter this unfinished initialisation.
    static const bool ready = (RegisterStandardFamilies(registry), true);
    (void)ready;
    return registry;
}

double Convert(double value, TypeId from, TypeId to) { return ProgramRegistry().convert(value, from, to); }
