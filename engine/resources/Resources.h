#pragma once
// Resource lookup under the content root. Every resource path is relative to the root
// ("art/towers/cannon_1.svg", "I18n/en.txt"); a path that is absolute or would leave the
// root (through "..", or a symbolic link pointing outside) is refused.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

/// A content file that is missing, outside the root or malformed. The message names the
/// file and the reason (and, for JSON, the JSON pointer of the bad value).
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    /// The absolute file for a resource path, or nullopt when the path is refused
    /// (absolute, escapes the root) — the reason is logged. Any ".." component is refused,
    /// even one that would come back inside the root; links inside the root are followed
    /// and the result names the file they lead to. The file itself need not exist.
    std::optional<std::filesystem::path> resolve(const std::string& resourcePath) const;

    bool exists(const std::string& resourcePath) const;

    /// The whole text of a resource. Throws ContentError naming the path and the reason.
    std::string loadText(const std::string& resourcePath) const;

private:
    /// resolve() without the log line: sets `reason` when the path is refused.
    std::optional<std::filesystem::path> resolveOrExplain(const std::string& resourcePath,
                                                          std::string& reason) const;

    std::filesystem::path root_;
};

} // namespace engine
