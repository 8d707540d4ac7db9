#pragma once
// The development command that makes the initial record "quorInit.json":
//   gatehold generate-save OUT [--test-mode]
// It runs the save-record generator against a throw-away settings store in a fresh
// temporary folder (so the player's own settings are never touched), writes the record to
// OUT, and removes the temporary folder again.

#include <filesystem>

/// Generates a save record (a test record when `testMode` is set) from the level tables and
/// the enemy templates under `contentRoot`, and writes it to `out`. Returns 0 on success,
/// 1 when the templates cannot be read or the file cannot be written (the reason is
/// logged).
int runGenerateSave(const std::filesystem::path& out, bool testMode,
                    const std::filesystem::path& contentRoot = GATEHOLD_CONTENT_DIR);
