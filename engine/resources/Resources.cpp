/*
 * Turns content paths into absolute files and reads them as text. resolveOrExplain() does the
 * checking: it first judges the path as written, then follows links on disk and compares the real
 * location with the real root. resolve() logs a refusal and exists() builds on it, while
 * loadText() puts the same reason into the exception it throws. The root is resolved afresh on
 * each call, so a relative root follows the current directory.
 */
#include "engine/resources/Resources.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <spdlog/spdlog.h>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

/// True when `inner` is `outer` itself or lies below it, compared component by component
/// (so "/content-extra" is not inside "/content").
bool isWithin(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        // A root written "/content/" ends in an empty component that "/content/a.txt" has nothing
        // to match with, so the comparison stops before it.
        if (o->empty() && std::next(o) == outer.end())
            break; // trailing separator of the root
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

} // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::resolve(const std::string& resourcePath) const {
    std::string reason;
    auto file = resolveOrExplain(resourcePath, reason);
    if (!file)
        spdlog::error("Resources: refused the resource path '{}' under the content root '{}': "
                      "{}. Use a path relative to the content root that stays inside it.",
                      resourcePath, root_.string(), reason);
    return file;
}

std::optional<std::filesystem::path> Resources::resolveOrExplain(const std::string& resourcePath,
                                                                 std::string& reason) const {
    if (resourcePath.empty()) {
        reason = "the path is empty";
        return std::nullopt;
    }
    // System file calls end a name at the first NUL, so the file opened would differ from the path
    // checked here.
    if (resourcePath.find('\0') != std::string::npos) {
        reason = "the path contains a NUL character";
        return std::nullopt;
    }
    const fs::path relative(resourcePath);
    // This must come before the join below: the path operator "/" drops its left side when the
    // right side is absolute, which would discard the root.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        reason = "the path is absolute";
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            reason = "the path contains \"..\"";
            return std::nullopt;
        }
    }

    std::error_code ec;
    // The root gets the same link resolution as the file further down. Otherwise a root that is
    // itself reached through a link would not match the resolved file in isWithin().
    fs::path root = fs::absolute(root_, ec);
    if (!ec)
        root = fs::weakly_canonical(root, ec);
    if (ec) {
        reason = "the content root cannot be resolved: " + ec.message();
        return std::nullopt;
    }

    // A link that points nowhere cannot be followed by the checks below; refuse it rather
    // than guess where it would lead once its target appears.
    fs::path lexical = root;
    for (const auto& part : relative) {
        lexical /= part;
        // symlink_status() looks at the link itself and status() at its target; only a link whose
        // target is missing passes the first and fails the second. The walk stops at the first
        // absent component, since nothing can exist below it.
        auto st = fs::symlink_status(lexical, ec);
        if (ec || !fs::exists(st))
            break;
        if (fs::is_symlink(st) && !fs::exists(fs::status(lexical, ec))) {
            reason = "\"" + part.string() + "\" is a symbolic link to nothing";
            return std::nullopt;
        }
    }

    // weakly_canonical() follows links in the part that exists and only normalizes the rest, so a
    // file not yet created still gets a path. The containment test has to use this result, as a
    // link may have led elsewhere.
    fs::path file = fs::weakly_canonical(root / relative, ec);
    if (ec) {
        reason = "the path cannot be resolved: " + ec.message();
        return std::nullopt;
    }
    if (!isWithin(file, root)) {
        reason = "it leads outside the root (to '" + file.string() + "')";
        return std::nullopt;
    }
    // A path such as "." passes isWithin(), which accepts the root as lying within itself.
    if (file == root) {
        reason = "it names the content root itself";
        return std::nullopt;
    }
    return file;
}

bool Resources::exists(const std::string& resourcePath) const {
    auto file = resolve(resourcePath);
    if (!file)
        return false;
    std::error_code ec;
    return fs::exists(*file, ec);
}

std::string Resources::loadText(const std::string& resourcePath) const {
    std::string reason;
    // Skips resolve() so that a refusal is reported once, in the exception, and not logged as
    // well.
    auto file = resolveOrExplain(resourcePath, reason);
    if (!file)
        throw ContentError("resource '" + resourcePath + "' under '" + root_.string() +
                           "' is refused: " + reason +
                           ". Use a path relative to the content root that stays inside it.");
    std::error_code ec;
    auto st = fs::status(*file, ec);
    if (!fs::exists(st))
        throw ContentError("resource '" + resourcePath + "' not found (looked for '" +
                           file->string() + "'). Add the file to the content or fix the path.");
    if (!fs::is_regular_file(st))
        throw ContentError("resource '" + resourcePath + "' ('" + file->string() +
                           "') is not a regular file.");
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        throw ContentError("resource '" + resourcePath + "' ('" + file->string() +
                           "') cannot be opened: " + std::strerror(errno) + ".");
    std::ostringstream text;
    // An empty file sets the fail bit on the string stream only, so it yields an empty string and
    // not an error.
    text << in.rdbuf();
    if (in.bad())
        throw ContentError("resource '" + resourcePath + "' ('" + file->string() +
                           "') cannot be read: " + std::strerror(errno) + ".");
    return text.str();
}

} // namespace engine
