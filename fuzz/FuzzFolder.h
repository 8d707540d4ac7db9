#pragma once
// The temporary folders of one fuzzing process: "<tmp>/data" is the data folder the game
// writes its stored settings into, and "<tmp>/content" (made on request) a private copy of
// the game's content, so a fuzzed scene, template or language file can be written where the
// game reads it without touching the real content. The folder lives under $TMPDIR and is
// removed when the process ends normally.
//
// It also watches the game's log: every warning and error is kept for the current input, so
// a target can check that a file the game refused was named in the log.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FuzzFolder {
public:
    /// The folders of this process, made on first use. With `withContent` the content is
    /// copied (once) from the game's content root.
    static FuzzFolder& get(bool withContent);

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& data() const { return data_; }
    const std::filesystem::path& content() const { return content_; }

    /// Empties the data folder (the stored settings of the previous input are gone).
    void clearData();
    /// Writes `bytes` to `relative` under the content copy (folders made when missing).
    void writeContent(const std::string& relative, const uint8_t* bytes, size_t size);
    /// Writes `bytes` to the file `file`.
    static void writeFile(const std::filesystem::path& file, const uint8_t* bytes, size_t size);
    /// Forgets the log lines kept so far.
    void clearLog();
    /// True when a kept warning or error mentions `text`.
    bool logMentions(std::string_view text) const;
    /// The names in the data folder that start with `prefix`.
    std::vector<std::string> dataFilesStartingWith(std::string_view prefix) const;

    /// Stops the process with a message on stderr: the game broke a promise on this input.
    [[noreturn]] static void fail(const std::string& what);

    ~FuzzFolder();

private:
    explicit FuzzFolder(bool withContent);

    std::filesystem::path root_;
    std::filesystem::path data_;
    std::filesystem::path content_;
};
