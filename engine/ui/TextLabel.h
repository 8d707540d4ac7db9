#pragma once
// What game code needs of any text label, on a canvas (Text) or in the world (WorldText):
// object->get<engine::TextLabel>() finds either.

#include "engine/core/Math.h"

#include <string>

namespace engine {

class TextLabel {
public:
    virtual ~TextLabel() = default;
    virtual const std::string& getText() const = 0;
    virtual void setText(std::string value) = 0;
    virtual Color getColor() const = 0;
    virtual void setColor(Color value) = 0;
};

} // namespace engine
