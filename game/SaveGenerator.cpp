/*
 * Creates a save record at a requested path by running the game's own record store. The store gets
 * settings kept in a temporary folder, which is removed again when the run ends, whether it
 * succeeds or throws. The result is 0 on success and 1 on failure, with exceptions logged instead
 * of passed on.
 */
#include "game/SaveGenerator.h"

#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerDataStore.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/// A folder made with a fresh, unguessable name and removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "gatehold-generate-save-XXXXXX").string();
        // On an error the path comes back empty, which would make the pattern relative to the
        // working directory.
        if (ec)
            pattern = "/tmp/gatehold-generate-save-XXXXXX";
        // mkdtemp() replaces the X letters in place, so afterwards `pattern` holds the real name.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder from '" + pattern +
                                     "': " + std::strerror(errno));
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

int runGenerateSave(const std::filesystem::path& out, bool testMode,
                    const std::filesystem::path& contentRoot) {
    try {
        // Declared first and so destroyed last, after the settings and the store that use the
        // folder.
        TemporaryFolder folder;
        engine::Settings settings(folder.path());
        engine::Resources resources(contentRoot);
        PlayerDataStore store(settings, resources, EnemyCatalogue::load(resources));
        // Both members must be set before CreateJsonPlayerData() runs.
        store.testMode = testMode;
        store.generatorOutput = out;
        if (!store.CreateJsonPlayerData())
            return 1;
        spdlog::info("generate-save: wrote a {} record to '{}'", testMode ? "test" : "new",
                     out.string());
        return 0;
    } catch (const std::exception& e) {
        spdlog::error("generate-save: {}", e.what());
        return 1;
    }
}
