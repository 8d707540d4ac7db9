/*
 * Gives a fuzzing process its own folders on disk and captures what the game logs. The first get()
 * builds the folders and replaces spdlog's default logger, so messages sent through that logger
 * end up in one list shared by the sink, logMentions() and fail(). That list and the data folder
 * outlive an input, so a target clears them itself before relying on them.
 */
#include "fuzz/FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace {

/// Log lines of the current input (warnings and errors only).
std::vector<std::string>& keptLog() {
    static std::vector<std::string> lines;
    return lines;
}

/// Keeps warnings and errors for the checks; prints them only when FUZZ_LOG is set, since
/// a fuzzer writing every refused file to the terminal runs many times slower.
class KeepingSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level < spdlog::level::warn)
            return;
        // The payload is a view without a terminating null, so it is copied before being printed
        // with %s and kept.
        std::string line(msg.payload.data(), msg.payload.size());
        if (std::getenv("FUZZ_LOG"))
            std::fprintf(stderr, "[log] %s\n", line.c_str());
        keptLog().push_back(std::move(line));
    }
    void flush_() override {}
};

} // namespace

FuzzFolder& FuzzFolder::get(bool withContent) {
    // Only the first call's withContent counts; a later get(true) after get(false) makes no copy
    // and content() stays empty.
    static FuzzFolder folder(withContent);
    return folder;
}

FuzzFolder::FuzzFolder(bool withContent) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gatehold-fuzz-XXXXXX";
    // mkdtemp replaces the six X in place, so afterwards pattern holds the name of the folder
    // really made.
    if (!mkdtemp(pattern.data()))
        fail("cannot make a temporary folder from " + pattern);
    root_ = pattern;
    data_ = root_ / "data";
    std::filesystem::create_directories(data_);
    if (withContent) {
        content_ = root_ / "content";
        std::filesystem::copy(GATEHOLD_CONTENT_DIR, content_,
                              std::filesystem::copy_options::recursive);
    }
    auto logger = std::make_shared<spdlog::logger>("fuzz", std::make_shared<KeepingSink>());
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

FuzzFolder::~FuzzFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void FuzzFolder::clearData() {
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
    // The folder itself goes with its files, so it is made again for the game to write into.
    std::filesystem::create_directories(data_);
}

void FuzzFolder::writeFile(const std::filesystem::path& file, const uint8_t* bytes, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    if (!out)
        fail("cannot write the input to " + file.string());
}

void FuzzFolder::writeContent(const std::string& relative, const uint8_t* bytes, size_t size) {
    writeFile(content_ / relative, bytes, size);
}

void FuzzFolder::clearLog() {
    keptLog().clear();
}

bool FuzzFolder::logMentions(std::string_view text) const {
    for (const std::string& line : keptLog())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> FuzzFolder::dataFilesStartingWith(std::string_view prefix) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data_, ec)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// Prints the kept log lines as context, then aborts so that the fuzzer records the input as a
// crash. Abort runs no destructors, so the temporary folder stays on disk.
void FuzzFolder::fail(const std::string& what) {
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
    for (const std::string& line : keptLog())
        std::fprintf(stderr, "  log: %s\n", line.c_str());
    std::abort();
}
