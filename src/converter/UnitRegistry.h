#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A registry of unit families and their types. Every type converts to and
// from its family's common unit, so any two types of a family convert through
// it. Identifiers are 16-bit; 0 never names anything.

using FamilyId = std::uint16_t;
using TypeId = std::uint16_t;

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One unit: how a value in it becomes the common unit and back.
class ConversionType {
public:
    explicit ConversionType(std::string description) : m_description(std::move(description)) {}
    virtual ~ConversionType() = default;
    ConversionType(const ConversionType&) = delete;
    ConversionType& operator=(const ConversionType&) = delete;

    const std::string& description() const { return m_description; }
    virtual double toCommon(double value) const = 0;
    virtual double fromCommon(double value) const = 0;

private:
    std::string m_description;
};

// A unit that is a fixed number of common units.
class FactorType : public ConversionType {
public:
    FactorType(std::string description, double factor) : ConversionType(std::move(description)), m_factor(factor) {}
    double factor() const { return m_factor; }
    double toCommon(double value) const override { return value * m_factor; }
    double fromCommon(double value) const override { return value / m_factor; }

private:
    double m_factor;
};

// A unit given by a pair of functions, for scales with an offset.
class FunctionType : public ConversionType {
public:
    using Function = std::function<double(double)>;
    FunctionType(std::string description, Function toCommon, Function fromCommon)
        : ConversionType(std::move(description)), m_to(std::move(toCommon)), m_from(std::move(fromCommon))
    {}
    double toCommon(double value) const override { return m_to(value); }
    double fromCommon(double value) const override { return m_from(value); }

private:
    Function m_to;
    Function m_from;
};

class UnitRegistry {
public:
    UnitRegistry() = default;
    UnitRegistry(const UnitRegistry&) = delete;
    UnitRegistry& operator=(const UnitRegistry&) = delete;

    // Refused with an "already registered" error when a family of that
    // description exists.
    FamilyId registerFamily(const std::string& description);
    // The registry owns the type; a refused one is freed and an error thrown
    // ("already registered" for a description the family has already).
    TypeId registerType(FamilyId family, std::unique_ptr<ConversionType> type);
    TypeId registerType(FamilyId family, const std::string& description, double factor);
    TypeId registerType(FamilyId family, const std::string& description, FunctionType::Function toCommon,
                        FunctionType::Function fromCommon);
    // Removes the family with all its types; an unknown family is an error.
    void unregisterFamily(FamilyId family);

    // In registration order.
    std::vector<FamilyId> families() const;
    std::vector<TypeId> types(FamilyId family) const;
    std::string familyDescription(FamilyId family) const;
    std::string typeDescription(TypeId type) const;
    FamilyId familyOf(TypeId type) const;
    std::optional<FamilyId> findFamily(std::string_view description) const;
    std::optional<TypeId> findType(FamilyId family, std::string_view description) const;

    // From-common of `to` applied to to-common of `from`. Both types must be of
    // one family; a result that is not a finite number is an error.
    double convert(double value, TypeId from, TypeId to) const;

private:
    struct Family {
        FamilyId id;
        std::string description;
        std::vector<TypeId> types;
    };
    struct Type {
        TypeId id;
        FamilyId family;
        std::shared_ptr<const ConversionType> unit;
    };
    const Family* family(FamilyId id) const;
    const Type* type(TypeId id) const;
    std::uint16_t nextFree(std::uint16_t& last, bool familyIds) const;

    mutable std::mutex m_mutex;
    std::vector<Family> m_families;
    std::vector<Type> m_types;
    std::uint16_t m_lastFamily = 0;
    std::uint16_t m_lastType = 0;
};

// The program-wide registry, holding the standard families from first use.
UnitRegistry& ProgramRegistry();

// Conversion in the program-wide registry.
double Convert(double value, TypeId from, TypeId to);
