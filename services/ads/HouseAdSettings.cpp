/*
 * Turns the JSON content file into settings that callers can use without checking them. Load
 * starts from the member defaults and passes the parsed document to the small readers above it,
 * which return the fallback for an absent field and throw ContentError for a wrong one. A single
 * catch at the end of Load turns such an error into one log line and a fresh set of defaults, so a
 * file is taken whole or not at all. FromContent serves callers that hold no Resources of their
 * own.
 */
#include "services/ads/HouseAdSettings.h"

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

using nlohmann::json;

// Only an absent field gives the fallback. A field that is present but null or quoted, such as
// "2", throws; 0 is accepted.
float readSeconds(const json& j, const char* field, float fallback) {
    if (!j.contains(field))
        return fallback;
    if (!j[field].is_number() || j[field].get<double>() < 0)
        throw engine::ContentError(std::string("\"") + field +
                                   "\" must be a number of seconds, 0 or more");
    return j[field].get<float>();
}

// `index` is the card's place in the list counted from 0 and serves the message only, so a fault
// in the second card is reported as card 1.
std::string readKey(const json& card, const char* field, std::size_t index,
                    const std::string& fallback) {
    if (!card.contains(field))
        return fallback;
    const json& text = card[field];
    // `text` is const, and operator[] on a const json must not be given a missing key, so contains
    // has to come first.
    if (!text.is_object() || !text.contains("TextId") || !text["TextId"].is_string())
        throw engine::ContentError("card " + std::to_string(index) + ": \"" + field +
                                   "\" must be {\"TextId\": \"<language-file key>\"}");
    return text["TextId"].get<std::string>();
}

HouseAdFill readFill(const json& j) {
    if (!j.contains("fill"))
        return HouseAdFill::Fill;
    // A number or null ends in the throw below, just like an unknown name. The match is
    // case-sensitive, so "nofill" is refused.
    const std::string fill = j["fill"].is_string() ? j["fill"].get<std::string>() : "";
    if (fill == "fill")
        return HouseAdFill::Fill;
    if (fill == "noFill")
        return HouseAdFill::NoFill;
    if (fill == "noConnection")
        return HouseAdFill::NoConnection;
    throw engine::ContentError("\"fill\" must be \"fill\", \"noFill\" or \"noConnection\"");
}

} // namespace

HouseAdSettings HouseAdSettings::Load(const engine::Resources& resources) {
    HouseAdSettings settings;
    const std::string where = (resources.root() / kFile).string();
    if (!resources.exists(kFile)) {
        spdlog::warn("HouseAdSettings: '{}' is missing; the house advertisements load after "
                     "{} s with their default card. Add the file to change them.",
                     where, settings.loadDelaySeconds);
        return settings;
    }
    try {
        const json j = json::parse(resources.loadText(kFile));
        if (!j.is_object())
            throw engine::ContentError("the file must hold one JSON object");
        settings.loadDelaySeconds = readSeconds(j, "loadDelaySeconds", settings.loadDelaySeconds);
        settings.fill = readFill(j);
        // A length of 20 becomes 15 and 4 becomes 10, but -1 already throws in readSeconds and
        // discards the whole file.
        settings.videoSeconds = std::clamp(readSeconds(j, "videoSeconds", settings.videoSeconds),
                                           kShortestVideoSeconds, kLongestVideoSeconds);
        if (j.contains("cards")) {
            if (!j["cards"].is_array() || j["cards"].empty())
                throw engine::ContentError("\"cards\" must be a list of one card or more");
            // The default card goes only once the list is known to hold something, which keeps
            // `cards` from ending up empty.
            settings.cards.clear();
            const HouseAdCardInfo defaults;
            for (std::size_t i = 0; i < j["cards"].size(); ++i) {
                const json& c = j["cards"][i];
                if (!c.is_object())
                    throw engine::ContentError("card " + std::to_string(i) + " must be an object");
                HouseAdCardInfo card;
                // Absent parts are filled in card by card, so a card that gives only a picture
                // still gets the default title and body.
                card.titleKey = readKey(c, "title", i, defaults.titleKey);
                card.bodyKey = readKey(c, "body", i, defaults.bodyKey);
                if (c.contains("picture")) {
                    if (!c["picture"].is_string())
                        throw engine::ContentError("card " + std::to_string(i) +
                                                   ": \"picture\" must be a resource path");
                    card.picture = c["picture"].get<std::string>();
                }
                settings.cards.push_back(std::move(card));
            }
        }
    } catch (const std::exception& e) {
        spdlog::error("HouseAdSettings: cannot read '{}': {}. The house advertisements use their "
                      "defaults (they load after {} s); fix the file.",
                      where, e.what(), HouseAdSettings{}.loadDelaySeconds);
        // `settings` may already hold values read before the error, so it is not returned: a good
        // delay followed by a bad "fill" goes back to 0.5 as well.
        return HouseAdSettings{};
    }
    return settings;
}

HouseAdSettings HouseAdSettings::FromContent() {
    if (!engine::Engine::exists())
        return HouseAdSettings{};
    return Load(engine::Engine::current().resources());
}

std::string HouseAdSettings::FailureText(HouseAdFill fill) {
    switch (fill) {
    case HouseAdFill::Fill:
        return "";
    case HouseAdFill::NoFill:
        return "no fill: the advertising service has no advertisement to show now";
    case HouseAdFill::NoConnection:
        return "no connection: the advertising service cannot be reached";
    }
    // Reached only by a value outside the enumeration.
    return "";
}
