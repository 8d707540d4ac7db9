#pragma once
// How the house advertisements behave, from the content file "services/house-ads.json":
//
//   { "loadDelaySeconds": 0.6,          real seconds from a load request to its answer
//     "fill": "fill",                   "fill", "noFill" or "noConnection"
//     "videoSeconds": 12,               length of the rewarded video, real seconds (10-15)
//     "cards": [                        the interstitial cards, shown in turn
//       { "title": {"TextId": "ads.card.lava.title"}, "body": {"TextId": "ads.card.lava.body"},
//         "picture": "art/services/ads/card_lava.svg" } ] }
//
// Every field may be left out (its default stays). A missing file, or one that cannot be
// read, is reported in the log with its path and reason (the file, part of the game's
// content, is left as it is); the defaults are used and the game goes on.

#include "engine/resources/Resources.h"

#include <string>
#include <vector>

/// What a load request is answered with.
enum class HouseAdFill {
    Fill,        ///< the advertisement loads
    NoFill,      ///< the service answers, but has nothing to show
    NoConnection ///< the service cannot be reached
};

/// One interstitial card: a picture with a title and a line of text over it.
struct HouseAdCardInfo {
    std::string titleKey = "ads.card.lava.title"; ///< language-file key of the title
    std::string bodyKey = "ads.card.lava.body";   ///< language-file key of the line below it
    std::string picture = "art/services/ads/card_lava.svg"; ///< 960 x 540 picture
};

struct HouseAdSettings {
    static constexpr const char* kFile = "services/house-ads.json";
    /// The rewarded video's length is kept within these real seconds.
    static constexpr float kShortestVideoSeconds = 10.0f;
    static constexpr float kLongestVideoSeconds = 15.0f;

    float loadDelaySeconds = 0.5f; ///< real seconds from a load request to its answer, >= 0
    HouseAdFill fill = HouseAdFill::Fill;
    float videoSeconds = 12.0f; ///< real seconds a rewarded video runs before it rewards
    /// The interstitial cards, shown in turn; never empty (one default card).
    std::vector<HouseAdCardInfo> cards{HouseAdCardInfo{}};

    /// Reads `kFile` from `resources`; never throws (see above).
    static HouseAdSettings Load(const engine::Resources& resources);
    /// Load() from the running engine's content, or the defaults without an engine.
    static HouseAdSettings FromContent();
    /// The readable error of a failed load ("" for HouseAdFill::Fill).
    static std::string FailureText(HouseAdFill fill);
};
