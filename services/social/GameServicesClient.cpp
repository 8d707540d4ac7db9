/*
 * Holds the process's single game-services client, created on first use unless one was installed
 * before.
 */
#include "services/social/GameServicesClient.h"

#include "services/social/LocalGameServices.h"

namespace {

std::unique_ptr<GameServicesClient>& installed() {
    static std::unique_ptr<GameServicesClient> client;
    return client;
}

} // namespace

GameServicesClient& GameServicesClient::current() {
    if (!installed())
        installed() = std::make_unique<LocalGameServices>();
    return *installed();
}

// Destroys the previous client, so references to it from current() must not be kept across this
// call.
void GameServicesClient::install(std::unique_ptr<GameServicesClient> client) {
    installed() = std::move(client);
}
