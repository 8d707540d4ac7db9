#pragma once
// `gatehold balance`: the developer command that plays levels headless with the balance bot
// (BalancePlayer) and prints a table of how each went, for tuning the towers' numbers.
//
//   gatehold balance --level 0 --only cannon
//   gatehold balance --all [--owned plan|plan3|new|all|ID:LEVEL,...] [--only KIND]
//                    [--without KIND] [--sites best|reading] [--no-bomb] [--speed 2]
//                    [--require-stars N] [--data-dir D] [--content-dir C]
//   gatehold balance --level 0 --new-player   (a new player: new save, sites in reading
//                    order, slow first build, one build at a time, no upgrades, no bomb)
//   gatehold balance --print-plan   (the shop's purchase plan table of content/shop/economy.md)

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct BalanceOptions {
    std::optional<int> level; ///< one level; with `all` false and no level: every level
    bool all = false;         ///< every level, 0 to 14
    /// Upgrade records before each level, see addTo(); empty: "plan", or "new" with
    /// `newPlayer`.
    std::string owned;
    std::string only;           ///< build only this kind
    std::string without;        ///< never build these kinds (comma separated)
    std::string sites = "best"; ///< site order: best or reading
    bool noBomb = false;
    /// Play as a new player does (NewPlayerPace): a new save unless --owned says otherwise,
    /// sites in reading order, no upgrades, no bomb.
    bool newPlayer = false;
    bool verbose = false;   ///< the bot tells what it does on the error stream
    float speed = 2.0f;     ///< game time scale while playing
    int requireStars = 0;   ///< exit code 2 when a level ends with fewer stars
    std::string dataDir;    ///< folder of the per-level save folders; empty: temporary
    std::string contentDir; ///< content folder to play with; empty: the game's own
    bool printPlan = false; ///< print the shop's purchase plan table instead of playing
};

class BalanceCommand {
public:
    /// The tower kinds --only and --without name.
    static const std::vector<std::string>& kindNames();
    /// Adds the "balance" subcommand with its options to `app`.
    static CLI::App* addTo(CLI::App& app, BalanceOptions& options);
    /// Plays the chosen levels and prints the table; 0 when every level could be played
    /// (won or lost), 1 on a bad option or a level that could not start, 2 when a level
    /// ended below --require-stars. With --print-plan it prints the purchase plan table
    /// (0, or 1 when the content holds no shop) and plays nothing.
    static int run(const BalanceOptions& options);
};
