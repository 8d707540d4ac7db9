#include "engine/ui/UiSystem.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;
void UiSystem::processInput() {}
bool UiSystem::pointerOverControl() const {
    return false;
}

} // namespace engine
