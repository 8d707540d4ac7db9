/*
 * Converts vectors and colours to and from JSON through the to_json and from_json overloads that
 * nlohmann::json finds by argument type. Writing gives plain number arrays; reading checks the
 * shape first and throws std::invalid_argument when it does not fit.
 */
#include "engine/core/Math.h"

#include <stdexcept>
#include <string>

namespace engine {

void to_json(nlohmann::json& j, const Vec2& v) {
    j = nlohmann::json::array({v.x, v.y});
}

void from_json(const nlohmann::json& j, Vec2& v) {
    if (!j.is_array() || j.size() != 2)
        throw std::invalid_argument("expected [x, y]");
    v = {j[0].get<float>(), j[1].get<float>()};
}

void to_json(nlohmann::json& j, const Vec3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}

void from_json(const nlohmann::json& j, Vec3& v) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw std::invalid_argument("expected [x, y] or [x, y, z]");
    // A missing z becomes 0, so [3, 4] reads as (3, 4, 0).
    v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

void to_json(nlohmann::json& j, const Color& c) {
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw std::invalid_argument("expected \"#rrggbb\" or \"#rrggbbaa\"");
        // Reads the two hex digits that start at the given index: "#ff8000" gives 255, 128 and 0,
        // and its alpha is then 255.
        auto channel = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)); };
        c = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 255.0f};
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw std::invalid_argument("expected [r, g, b] or [r, g, b, a] on the 0..255 scale");
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() == 4 ? j[3].get<float>() : 255.0f};
}

} // namespace engine
