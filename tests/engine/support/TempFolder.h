/*
 * Gives a test a folder of its own for as long as a TempFolder lives, with two helpers that write
 * and read whole files as raw bytes.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace enginetest {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("gatehold-test-" + std::to_string(rd()) + std::to_string(rd()));
            // This is false when the name is already taken, which leads to another try with new
            // numbers. Other failures throw, so the loop does not spin on them.
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    // A copy would remove the same folder a second time, while the other one still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // Errors go into this code because an exception from a destructor would end the program.
        std::error_code ec;
        // Restore write access so that folders a test made read-only can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
    // A missing file reads as an empty string and not as an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace enginetest
