#pragma once
// Small files of the data folder written so that a crash or a full disk never leaves half
// a file: the text goes to "<file>.tmp", is forced to the storage device, then renamed over
// the file, and the folder is synced. A file that cannot be read is moved aside to
// "<file>.corrupt-<n>" (the first free n), never deleted, so the player's data can still be
// recovered by hand.
//
//   std::string text, reason;
//   switch (engine::AtomicFile::read(path, text, reason)) { ... }
//   if (!engine::AtomicFile::write(path, text, reason)) spdlog::error("... {}", reason);
//
// The functions log nothing themselves: the caller's message names its own file and fix.

#include <filesystem>
#include <string>

namespace engine {

class AtomicFile {
public:
    /// Mode of files written: the player's own data, private to the user.
    static constexpr unsigned kFileMode = 0600;
    /// Highest n tried for "<file>.corrupt-<n>".
    static constexpr int kMaxCorruptCopies = 10000;

    enum class ReadOutcome {
        Missing, ///< no file there
        Loaded,  ///< `text` holds the whole file
        Bad,     ///< there is something, but it cannot be read; `reason` says why
    };

    /// Reads the whole regular file `path`.
    static ReadOutcome read(const std::filesystem::path& path, std::string& text,
                            std::string& reason);
    /// Replaces `path` by `text` atomically (temporary file, fsync, rename, folder sync).
    /// On failure returns false with `reason`; the previous file is then left untouched.
    static bool write(const std::filesystem::path& path, const std::string& text,
                      std::string& reason);
    /// Moves `path` to the first free "<path>.corrupt-<n>" and returns the new name; on
    /// failure returns an empty path with `reason`.
    static std::filesystem::path setAside(const std::filesystem::path& path, std::string& reason);
};

} // namespace engine
