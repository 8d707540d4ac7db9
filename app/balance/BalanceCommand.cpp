/*
 * Turns the options of the balance subcommand into one game setup per level, has the bot play each
 * in its own engine harness and prints a markdown row for it. run() settles defaults and rejects
 * bad options first, then loads the shop plan if one is asked for, then loops over the levels. The
 * plan is loaded once and asked again for the records before each level. The table goes to
 * standard output and errors to the error stream, so the table can be redirected alone.
 */
#include "app/balance/BalanceCommand.h"

#include "app/LevelStart.h"
#include "app/balance/BalancePlayer.h"
#include "app/balance/PurchasePlan.h"
#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/resources/Resources.h"
#include "game/GameTypes.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <spdlog/spdlog.h>
#include <sstream>

namespace {

/// Highest upgrade level of every line, for --owned all.
constexpr const char* kEverything = "0:2 1:2 3:2 4:2 6:2 7:2 8:2";
/// A new save's records, for --owned new.
constexpr const char* kNewSave = "0:0";

// Empty parts are dropped, so "cannon,,slow," gives two names. Spaces are kept: "cannon, slow"
// gives " slow", which knownKind() then rejects.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

// Compares exactly, case included, with the list that the help text and the error messages show.
bool knownKind(const std::string& name) {
    const auto& names = BalanceCommand::kindNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts the separator in front of each name but the first: {"cannon", "arrow"} becomes "cannon,
// arrow", and an empty list an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

/// The shop's plan --owned names, if it names one: its stars.
std::optional<int> planStars(const std::string& owned) {
    // Just these two words need the shop's data; nullopt tells run() to load no plan and leaves
    // the text to ownedFor().
    if (owned == "plan")
        return ShopPlan::kFloorStars;
    if (owned == "plan3")
        return ShopPlan::kBestStars;
    return std::nullopt;
}

/// The records of a level for --owned.
std::optional<std::vector<UpgradePlayerData>> ownedFor(const BalanceOptions& o,
                                                       const std::optional<ShopPlan>& plan,
                                                       int level, std::string& error) {
    // A loaded plan comes first, as it is the one source whose records depend on the level; the
    // other three give the same records for each level.
    std::optional<std::vector<UpgradePlayerData>> owned;
    if (plan)
        owned = plan->ownedBefore(level);
    else if (o.owned == "new")
        owned = PurchasePlan::parseRecords(kNewSave, error);
    else if (o.owned == "all")
        owned = PurchasePlan::parseRecords(kEverything, error);
    else
        owned = PurchasePlan::parseRecords(o.owned, error);
    // Wraps the parser's reason with the option and its accepted forms, so the caller can print
    // the text as it is.
    if (!owned) {
        error = "--owned '" + o.owned + "': " + error +
                "; use plan, plan3, new, all or ID:LEVEL,ID:LEVEL,...";
        return std::nullopt;
    }
    return owned;
}

// The map keeps the names sorted, so equal results print equal cells: {arrow_1: 3, slow: 1}
// becomes "arrow_1x3 slowx1". With no towers a dash keeps the table cell filled.
std::string towersText(const std::map<std::string, int>& towers) {
    std::string out;
    for (const auto& [name, count] : towers)
        out += (out.empty() ? "" : " ") + name + "x" + std::to_string(count);
    return out.empty() ? "-" : out;
}

// The order matters: an error hides whatever was reached before it. "unfinished" is left for a
// game that stopped at the bot's frame limit with neither a win nor a loss.
std::string resultText(const BalanceResult& r) {
    if (!r.error.empty())
        return "error";
    if (r.won)
        return "won";
    if (r.lost)
        return "lost";
    return "unfinished";
}

} // namespace

// These names must match the ones in BalancePlayer's template table and in kindOfInternalId(),
// because the bot compares kinds by name. A kind missing here is refused by --only and --without.
const std::vector<std::string>& BalanceCommand::kindNames() {
    static const std::vector<std::string> names = {"cannon", "arrow", "slow", "poison", "lava"};
    return names;
}

// The options are bound by reference and filled in when the app parses its arguments, so `o` must
// outlive the parsing and is passed to run() after it. Ranges are checked by the parser; kind
// names and the site order are checked in run().
CLI::App* BalanceCommand::addTo(CLI::App& app, BalanceOptions& o) {
    CLI::App* cmd = app.add_subcommand(
        "balance", "Development: play levels headless with the balance bot (a careful player "
                   "with the shop's purchase plan) and print how each went");
    // Range() includes both ends, hence the - 1: 15 startable levels give 0 to 14.
    cmd->add_option("--level", o.level, "Play this level (0-14)")
        ->check(CLI::Range(0, kStartableLevels - 1));
    cmd->add_flag("--all", o.all, "Play every level, 0 to 14 (the default without --level)");
    cmd->add_option("--owned", o.owned,
                    "Upgrade records in the save: plan (what the shop's careful 2-star player "
                    "owns before the level, default), plan3 (the 3-star player), new (a new "
                    "save), all (every line at level 2), or ID:LEVEL,ID:LEVEL,...");
    cmd->add_option("--only", o.only,
                    "Build only this kind: " + joined(kindNames()) +
                        " (owned at least at level 0)");
    cmd->add_option("--without", o.without, "Never build these kinds (comma separated)");
    cmd->add_option("--sites", o.sites,
                    "Where new towers go: best (the free site covering the most road, default) "
                    "or reading (the free site a reader meets first: rows from the top, each "
                    "from the left; a careless order)");
    cmd->add_flag("--no-bomb", o.noBomb, "Never drop the bomb");
    cmd->add_flag("--new-player", o.newPlayer,
                  "Play as a new player: a new save (unless --owned is given), sites in "
                  "reading order, the first tower 12 s after the first wave starts, then at "
                  "most one build every 8 s, no upgrades, no bomb");
    cmd->add_flag("--verbose", o.verbose,
                  "Tell every tower built or upgraded, every bomb and every missed tap");
    cmd->add_option("--speed", o.speed, "Game speed while playing (2 = double speed)")
        ->check(CLI::Range(0.5f, 4.0f));
    cmd->add_option("--require-stars", o.requireStars,
                    "Exit with 2 when a level ends with fewer stars (a loss has 0)")
        ->check(CLI::Range(0, 3));
    cmd->add_option("--data-dir", o.dataDir,
                    "Folder for the per-level save folders (balance-level-NN, emptied first); "
                    "default: temporary folders");
    cmd->add_option("--content-dir", o.contentDir,
                    "Play with the content of this folder (a copy with changed numbers, to try "
                    "them out); default: the game's content")
        ->check(CLI::ExistingDirectory);
    cmd->add_flag("--print-plan", o.printPlan,
                  "Print the shop's purchase plan of the 2-star and the 3-star player as the "
                  "markdown table of content/shop/economy.md, and play nothing");
    return cmd;
}

int BalanceCommand::run(const BalanceOptions& given) {
    // Works on a copy, because the defaults that depend on other options are filled in here. An
    // empty --owned is what tells "not given" from a value the user chose.
    BalanceOptions o = given;
    if (o.owned.empty())
        o.owned = o.newPlayer ? "new" : "plan";
    // Set after parsing, so these two replace a --sites given next to --new-player; an explicit
    // --owned is kept.
    if (o.newPlayer) {
        o.sites = "reading";
        o.noBomb = true;
    }
    if (o.level && o.all) {
        std::cerr << "balance: give --level N or --all, not both\n";
        return 1;
    }
    if (!o.only.empty() && !knownKind(o.only)) {
        std::cerr << "balance: --only '" << o.only
                  << "' is not a tower kind; kinds: " << joined(kindNames()) << "\n";
        return 1;
    }
    // Checked even when --only is given too, so a misspelt kind stops the command before anything
    // is played.
    const std::vector<std::string> without = splitNames(o.without);
    for (const std::string& k : without)
        if (!knownKind(k)) {
            std::cerr << "balance: --without '" << k
                      << "' is not a tower kind; kinds: " << joined(kindNames()) << "\n";
            return 1;
        }
    SiteOrder order = SiteOrder::best;
    if (o.sites == "reading")
        order = SiteOrder::reading;
    else if (o.sites != "best") {
        std::cerr << "balance: --sites '" << o.sites << "' is not best or reading\n";
        return 1;
    }

    // With neither --level nor --all the loop fills in levels 0 to 14, which makes --all the same
    // as giving no level.
    std::vector<int> levels;
    if (o.level)
        levels.push_back(*o.level);
    else
        for (int l = 0; l < kStartableLevels; ++l)
            levels.push_back(l);

    // Has to come before the first content is loaded, for the plan as well as for the games.
    registerGameTypes();
    // Info messages, such as the one startLevelFromMap() logs for a locked level, are muted while
    // the command works. The old level is kept because the logger is shared by the whole program;
    // each return from here on must put it back.
    const auto oldLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::warn);

    // The plan and the games use the same options, so --content-dir changes the shop prices and
    // the played content together.
    engine::EngineOptions engineOptions;
    if (!o.contentDir.empty())
        engineOptions.contentRoot = o.contentDir;
    if (o.printPlan) {
        std::string error;
        const auto floor = PurchasePlan::load(engineOptions, ShopPlan::kFloorStars, error);
        // The second load is skipped when the first failed, so `error` still holds the first
        // reason; `best` is then the same empty value.
        const auto best =
            floor ? PurchasePlan::load(engineOptions, ShopPlan::kBestStars, error) : floor;
        spdlog::set_level(oldLevel);
        if (!floor || !best) {
            std::cerr << "balance: " << error << "\n";
            return 1;
        }
        for (const std::string& row : ShopPlan::markdownTable(*floor, *best))
            std::cout << row << "\n";
        return 0;
    }
    std::optional<ShopPlan> plan;
    if (const auto stars = planStars(o.owned)) {
        std::string error;
        plan = PurchasePlan::load(engineOptions, *stars, error);
        if (!plan) {
            spdlog::set_level(oldLevel);
            std::cerr << "balance: --owned " << o.owned << ": " << error << "\n";
            return 1;
        }
    }

    // An empty list means no restriction, which the bot reads as every owned kind. --only decides
    // alone when it is given; otherwise --without arrow,slow leaves cannon, poison and lava, in
    // the order of kindNames().
    std::vector<std::string> kinds;
    if (!o.only.empty())
        kinds.push_back(o.only);
    else if (!without.empty())
        for (const std::string& k : kindNames())
            if (std::find(without.begin(), without.end(), k) == without.end())
                kinds.push_back(k);

    std::cout << "Content: " << engineOptions.contentRoot.string() << "\nOwned: " << o.owned
              << (plan ? " (the shop's plan of a careful " + std::to_string(plan->stars()) +
                             "-star player)"
                       : std::string())
              << "; kinds: " << (kinds.empty() ? std::string("every owned kind") : joined(kinds))
              << "; sites: " << o.sites << "; bomb: " << (o.noBomb ? "no" : "yes")
              << "; speed: " << o.speed << (o.newPlayer ? "; a new player's pace" : "") << "\n\n";
    std::cout << "| Level | Owned (Id:level) | Result | Stars | Escaped | Gold left | Wave | "
                 "Frames | Game s | Built | Ups | Bombs | Missed taps | Towers at the end |\n"
              << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    int exitCode = 0;
    for (int level : levels) {
        std::string error;
        auto owned = ownedFor(o, plan, level, error);
        if (!owned) {
            spdlog::set_level(oldLevel);
            std::cerr << "balance: " << error << "\n";
            return 1;
        }
        // One setup per level, with the records owned before that level. The new player's options
        // act in three places: the site order, the switched-off bomb and upgrades, and the pace
        // between builds.
        BalanceGame game;
        game.level = level;
        game.owned = *owned;
        game.kinds = kinds;
        game.siteOrder = order;
        game.useBomb = !o.noBomb;
        game.useUpgrades = !o.newPlayer;
        game.pace.enabled = o.newPlayer;
        game.timeScale = o.speed;
        game.verbose = o.verbose;

        // Stays empty without --data-dir, which makes the harness use a temporary folder.
        std::filesystem::path dir;
        if (!o.dataDir.empty()) {
            char name[32];
            // Two digits keep the folders in level order: level 7 uses balance-level-07. The
            // folder is emptied so that a save from an earlier run cannot change the result.
            std::snprintf(name, sizeof name, "balance-level-%02d", level);
            dir = std::filesystem::path(o.dataDir) / name;
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::create_directories(dir, ec);
        }
        // The result is declared outside the block so that it outlives the harness. At the end of
        // the block the player goes first and the harness after it, so the engine of this level is
        // gone before the next one is made.
        BalanceResult r;
        {
            engine::Harness harness(dir, engineOptions);
            BalancePlayer player(harness, game);
            r = player.play();
        }
        // Waves are counted from 0 in the result and from 1 in the table. endl flushes the row, so
        // each level shows up as soon as it is done.
        std::cout << "| " << level << " | " << ShopPlan::recordsText(r.owned) << " | "
                  << resultText(r) << " | " << r.stars << " | " << r.escaped << " | " << r.goldLeft
                  << " | " << r.lastWave + 1 << " | " << r.frames << " | " << int(r.gameSeconds)
                  << " | " << r.builds << " | " << r.upgrades << " | " << r.bombs << " | "
                  << r.missedTaps << " | " << towersText(r.towers) << " |" << std::endl;
        // A failed level does not stop the others. Exit code 1 outranks 2 in either order: if
        // level 3 has too few stars and level 5 cannot start, the code goes from 2 to 1, and a
        // later level with too few stars leaves it at 1.
        if (!r.error.empty()) {
            std::cerr << "balance: level " << level << ": " << r.error << "\n";
            exitCode = 1;
        } else if (r.stars < o.requireStars && exitCode == 0) {
            exitCode = 2;
        }
    }
    spdlog::set_level(oldLevel);
    return exitCode;
}
