#pragma once
// Reading the towers' and spells' small enumerations from templates and scenes: a value is
// written as its name ("LAVA_TOWER") or as its number (8). An unknown value fails the load
// with the names that exist.

#include "engine/core/TypeRegistry.h"

#include <array>
#include <string>
#include <utility>

/// The names of an enumeration's values, in declaration order; specialised next to each
/// enumeration.
template <class E> struct GameEnumNames;

namespace towers_detail {

template <class E> void readGameEnum(E& dst, const nlohmann::json& j, engine::LoadContext& ctx) {
    for (const auto& [value, name] : GameEnumNames<E>::values) {
        if ((j.is_string() && j.get<std::string>() == name) ||
            (j.is_number_integer() && j.get<long long>() == static_cast<long long>(value))) {
            dst = value;
            return;
        }
    }
    std::string names;
    for (const auto& [value, name] : GameEnumNames<E>::values)
        names += std::string(names.empty() ? "" : ", ") + "\"" + name + "\" (" +
                 std::to_string(static_cast<int>(value)) + ")";
    ctx.fail("expected one of " + names + ", not " + j.dump());
}

} // namespace towers_detail

/// Declares the field traits of a game enumeration that has GameEnumNames.
#define GATEHOLD_GAME_ENUM_FIELD(E)                                                                \
    template <> struct engine::FieldTraits<E> {                                                    \
        static void read(E& dst, const nlohmann::json& j, LoadContext& ctx) {                      \
            towers_detail::readGameEnum(dst, j, ctx);                                              \
        }                                                                                          \
        static void copy(const E& src, E& dst, const CloneMap&) { dst = src; }                     \
    }
