/*
 * Reads, replaces and moves aside single files with POSIX calls, handing each failure back as text
 * in the caller's reason. A replacement passes through writeDurably(), a rename and syncFolder(),
 * in that order, so the final name does not point at unsynced data. No state is kept between
 * calls.
 */
#include "engine/settings/AtomicFile.h"
#include "engine/settings/StorageSync.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";
constexpr std::size_t kReadChunk = 8192;

// Appends to the whole name instead of replacing the extension: "a.json" becomes "a.json.tmp". The
// result stays in the same folder, which keeps the later rename within one file system.
fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.native() + suffix);
}

std::string errnoText(int err) {
    return std::strerror(err);
}

/// Writes `text` to `path` (created or truncated, never through a link) and forces it to
/// the storage device.
bool writeDurably(const fs::path& path, const std::string& text, std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(AtomicFile::kFileMode));
    if (fd < 0) {
        reason = "cannot create '" + path.string() + "': " + errnoText(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    // write() may take fewer bytes than asked. If it takes 4096 of 10000, p moves on by 4096 and
    // the next round offers the remaining 5904. EINTR means a signal arrived before anything was
    // written, so the same bytes are offered again.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = "writing '" + path.string() + "' failed: " + errnoText(errno);
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        reason = "fsync of '" + path.string() + "' failed: " + errnoText(errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only at close, so this result decides success
    // too. The descriptor is not closed a second time after a failure.
    if (::close(fd) != 0) {
        reason = "closing '" + path.string() + "' failed: " + errnoText(errno);
        return false;
    }
    return true;
}

/// Makes a rename inside `folder` durable. Some file systems refuse fsync on a folder
/// (EINVAL); the data is on disk already then.
void syncFolder(const fs::path& folder) {
    // Failures here are ignored because the rename has already taken effect and the new file is in
    // place.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::ReadOutcome AtomicFile::read(const fs::path& path, std::string& text,
                                         std::string& reason) {
    std::error_code ec;
    // The link itself is inspected first, so a link to nothing counts as present and ends up Bad
    // at the regular-file test, not Missing. An absent file may also set ec, hence the exception
    // for that one code.
    const auto st = fs::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        reason = "cannot inspect: " + ec.message();
        return ReadOutcome::Bad;
    }
    if (!fs::exists(st))
        return ReadOutcome::Missing;
    if (!fs::is_regular_file(fs::status(path, ec))) {
        reason = "not a regular file";
        return ReadOutcome::Bad;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open for reading: " + errnoText(errno);
        return ReadOutcome::Bad;
    }
    // From here on the caller's text is overwritten; after a failed read it may hold just the
    // first part, so it is valid only with Loaded.
    text.clear();
    struct stat info {};
    // The size is merely a hint for the allocation. The loop below runs until read() returns 0, so
    // a file that grew meanwhile is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        text.reserve(static_cast<std::size_t>(info.st_size)); // one allocation for the file
    char buf[kReadChunk];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            reason = "read failed: " + errnoText(errno);
            ::close(fd);
            return ReadOutcome::Bad;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadOutcome::Loaded;
}

bool AtomicFile::write(const fs::path& path, const std::string& text, std::string& reason) {
    const fs::path temp = withSuffix(path, kTempSuffix);
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            reason =
                "cannot create the folder '" + path.parent_path().string() + "': " + ec.message();
            return false;
        }
    }
    if (!writeDurably(temp, text, reason)) {
        fs::remove(temp, ec);
        return false;
    }
    // On POSIX, rename replaces an existing target in one step: a reader opening the path gets
    // either the old file or the new one.
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is built before the temporary file is removed, because remove() overwrites
        // ec.
        reason =
            "cannot rename '" + temp.string() + "' to '" + path.string() + "': " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    // A bare file name has an empty parent path, so the current folder is synced instead.
    syncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    StorageSync::written();
    return true;
}

fs::path AtomicFile::setAside(const fs::path& path, std::string& reason) {
    std::error_code ec;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const fs::path target = withSuffix(path, kCorruptSuffix + std::to_string(n));
        // rename() would silently replace an existing copy, so taken numbers are skipped: with 1
        // and 2 present the file becomes number 3. Checking without following links makes a
        // dangling link count as taken.
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::rename(path, target, ec);
        // A failed rename ends the search at once; it does not move on to the next number.
        if (ec) {
            reason = "cannot rename it to '" + target.string() + "': " + ec.message();
            return {};
        }
        return target;
    }
    reason = "'" + withSuffix(path, kCorruptSuffix).string() + "1' to '" +
             withSuffix(path, kCorruptSuffix).string() + std::to_string(kMaxCorruptCopies) +
             "' are all taken; remove old copies";
    return {};
}

} // namespace engine
