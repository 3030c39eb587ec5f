// A file that takes the place of its name only once it is whole: it is
// written beside the target and moved into place by its commit, so that a
// run killed halfway leaves the old file or none, never half of one.
// Devices and pipes (a printer, /dev/full) are written in place.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace workbench {

class ReplacingFile {
public:
    // Nothing, with one line in `error`, when the file cannot be created.
    static std::unique_ptr<ReplacingFile> create(const std::string& path, std::string& error);
    // An uncommitted file is thrown away; the target stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* stream() const { return stream_; }
    // Flushes, closes and puts the file in place; false with one line in
    // `error` when any write, the close or the move failed. The first errno
    // seen by the caller's writes is theirs to report; this reports its own.
    bool commit(std::string& error);

private:
    ReplacingFile(std::string path, std::FILE* stream, std::string temporary, bool unnamed);

    std::string path_;
    std::FILE* stream_ = nullptr;
    std::string temporary_;  // the name beside the target; empty when written in place
    bool unnamed_ = false;   // the file has no name until the commit links it
};

// The whole of `bytes` as the file at `path`, by way of a ReplacingFile.
bool replace_file(const std::string& path, std::span<const char> bytes, std::string& error);

}  // namespace workbench
