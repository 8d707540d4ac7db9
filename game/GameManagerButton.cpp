#include "game/GameManagerButton.h"

#include "engine/ui/Button.h"
#include "game/GameManager.h"

#include <spdlog/spdlog.h>

void GameManagerButton::Start() {
    auto* button = gameObject().get<engine::Button>();
    if (!button) {
        spdlog::error("{}: GameManagerButton needs a Button on the same object; add one",
                      describe());
        return;
    }
    listener_ = button->onClick.add([this] { call(); });
}

void GameManagerButton::OnDestroy() {
    if (listener_ >= 0)
        if (auto* button = gameObject().get<engine::Button>())
            button->onClick.remove(listener_);
}

void GameManagerButton::call() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene for \"{}\"", describe(), method);
        return;
    }
    if (gm->gameObject().sendMessage(method, arg) == 0)
        spdlog::error("{}: GameManager has no operation \"{}\"; use one of the operations its "
                      "type registers",
                      describe(), method);
}
