#pragma once
// Small choices of the user-interface controls, written by name in scene and template
// files ("alignment": "left"). An unknown name fails the load with the names that exist.

#include "engine/core/TypeRegistry.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// How an Image shows only part of its picture.
enum class FillMethod {
    None,       ///< the whole picture
    Horizontal, ///< from the left edge, fillAmount of the width
    Vertical,   ///< from the bottom edge, fillAmount of the height
    Radial360,  ///< a sweep from the top, clockwise, fillAmount of the full turn
};

/// Which way a Slider's value grows on the screen.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The JSON names of an enumeration, in declaration order.
template <class E> struct EnumNames;

template <> struct EnumNames<HorizontalAlignment> {
    static constexpr std::array<std::pair<HorizontalAlignment, const char*>, 3> values{{
        {HorizontalAlignment::Left, "left"},
        {HorizontalAlignment::Center, "center"},
        {HorizontalAlignment::Right, "right"},
    }};
};
template <> struct EnumNames<VerticalAlignment> {
    static constexpr std::array<std::pair<VerticalAlignment, const char*>, 3> values{{
        {VerticalAlignment::Top, "top"},
        {VerticalAlignment::Middle, "middle"},
        {VerticalAlignment::Bottom, "bottom"},
    }};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, const char*>, 4> values{{
        {FillMethod::None, "none"},
        {FillMethod::Horizontal, "horizontal"},
        {FillMethod::Vertical, "vertical"},
        {FillMethod::Radial360, "radial360"},
    }};
};
template <> struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<SliderDirection, const char*>, 4> values{{
        {SliderDirection::LeftToRight, "leftToRight"},
        {SliderDirection::RightToLeft, "rightToLeft"},
        {SliderDirection::BottomToTop, "bottomToTop"},
        {SliderDirection::TopToBottom, "topToBottom"},
    }};
};

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

/// The JSON name of a value ("center").
template <NamedEnum E> const char* enumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value)
            return name;
    return "?";
}

template <class E>
requires NamedEnum<E>
struct FieldTraits<E, void> {
    static void read(E& dst, const nlohmann::json& j, LoadContext& ctx) {
        std::string choices;
        for (const auto& [v, name] : EnumNames<E>::values) {
            if (j.is_string() && j.get<std::string>() == name) {
                dst = v;
                return;
            }
            choices += choices.empty() ? std::string("\"") + name + "\""
                                       : std::string(", \"") + name + "\"";
        }
        ctx.fail("unknown choice " + j.dump() + "; write one of " + choices);
    }
    static void copy(const E& src, E& dst, const CloneMap&) { dst = src; }
};

} // namespace engine
