#pragma once
// What a careful player owns from the upgrade shop before each level: the upgrade records
// (tower kind id and bought level) the balance bot puts into the save before it starts a
// level.
//
// The plan is the shop's (content/shop/economy.md, "Purchase plan of a careful player"): the
// 2-star player is the floor every level must be winnable with, the 3-star player owns more.
// The file may carry it as a markdown table whose header row starts with "| Before level |"
// and whose second column lists the records owned before that level (levels from 0) as
// Id:NumUpgrade pairs ("0:0 1:0 3:0"); a level without a row owns what the level before it
// owns. Without such a table the bot uses its built-in copy of both plans, and `source()`
// says which plan was used.

#include "game/UpgradePlayerData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PurchasePlan {
public:
    /// Levels the plan covers (0 .. kLevels - 1).
    static constexpr int kLevels = 15;
    /// Where the plan is read from, relative to the content folder.
    static constexpr const char* kPlanFile = "shop/economy.md";

    /// The 2-star plan of `contentRoot`/shop/economy.md, or the built-in copy when the file
    /// has no plan table; `threeStars` takes the built-in 3-star plan. A table row that
    /// cannot be read is reported in `error` (file, line and fix) and the built-in plan is
    /// used.
    static PurchasePlan load(const std::filesystem::path& contentRoot, bool threeStars,
                             std::string& error);
    /// The built-in copy of the shop's plan for the 2-star (or 3-star) player.
    static PurchasePlan provisional(bool threeStars);
    /// Reads the plan table out of the text of a markdown file; nullopt when the text holds
    /// no plan table, with `error` set when it holds a broken one.
    static std::optional<PurchasePlan> parse(const std::string& markdown, std::string& error);

    /// Reads "0:0,1:2" or "0:0 1:2" as upgrade records; nullopt (with `error`) on a bad pair.
    static std::optional<std::vector<UpgradePlayerData>> parseRecords(const std::string& text,
                                                                      std::string& error);
    /// "0:0 1:2" for the records.
    static std::string recordsText(const std::vector<UpgradePlayerData>& records);

    /// The records owned before `level` (clamped into the plan's levels).
    const std::vector<UpgradePlayerData>& ownedBefore(int level) const;
    /// Where the plan came from: the file's path, or which built-in plan.
    const std::string& source() const { return source_; }

private:
    std::vector<std::vector<UpgradePlayerData>> owned_ =
        std::vector<std::vector<UpgradePlayerData>>(kLevels);
    std::string source_;
};
