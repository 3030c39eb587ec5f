#include "shell/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workbench {

namespace {

std::string failure(const std::string& path, int error_number) {
    return "cannot write " + path + ": " + (error_number != 0 ? std::strerror(error_number) : "write error");
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the target that no other file has yet, as the file's owner
// would recognise it should a run be killed while it is there.
std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path, std::FILE* stream, std::string temporary, bool unnamed)
    : path_(std::move(path)), stream_(stream), temporary_(std::move(temporary)), unnamed_(unnamed) {}

ReplacingFile::~ReplacingFile() {
    if (stream_) std::fclose(stream_);
    if (!temporary_.empty() && !unnamed_) unlink(temporary_.c_str());
}

std::unique_ptr<ReplacingFile> ReplacingFile::create(const std::string& named_path, std::string& error) {
    // A link to a file is written through, as opening it would: the file it names is replaced.
    std::error_code unresolved;
    std::string path = named_path;
    if (std::filesystem::is_symlink(named_path, unresolved) && std::filesystem::exists(named_path, unresolved))
        path = std::filesystem::canonical(named_path, unresolved).string();
    if (unresolved) path = named_path;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        // A device or a pipe has no folder to be replaced in: it takes the bytes as they come.
        errno = 0;
        std::FILE* stream = std::fopen(path.c_str(), "wb");
        if (!stream) {
            error = failure(named_path, errno);
            return nullptr;
        }
        return std::unique_ptr<ReplacingFile>(new ReplacingFile(path, stream, "", false));
    }
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    // A file without a name: killed before its commit, it vanishes with the process.
    // It is given its name through /proc at the commit.
    const int unnamed = access("/proc/self/fd", F_OK) == 0
                            ? open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                            : -1;
    if (unnamed >= 0) {
        if (std::FILE* stream = fdopen(unnamed, "wb"))
            return std::unique_ptr<ReplacingFile>(new ReplacingFile(path, stream, temporary_name(path), true));
        close(unnamed);
    }
#endif
    // File systems without unnamed files get a named one, removed unless committed.
    const std::string temporary = temporary_name(path);
    errno = 0;
    const int named = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::FILE* stream = named >= 0 ? fdopen(named, "wb") : nullptr;
    if (!stream) {
        const int error_number = errno;
        if (named >= 0) {
            close(named);
            unlink(temporary.c_str());
        }
        error = failure(named_path, error_number);
        return nullptr;
    }
    return std::unique_ptr<ReplacingFile>(new ReplacingFile(path, stream, temporary, false));
}

bool ReplacingFile::commit(std::string& error) {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    errno = 0;
    bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    int error_number = errno;
    if (temporary_.empty()) {
        written = std::fclose(stream) == 0 && written;
        if (!written) error = failure(path_, error_number != 0 ? error_number : errno);
        return written;
    }
    if (written && unnamed_) {
        // The unnamed file gets its name beside the target, then takes the target's.
        const std::string link = "/proc/self/fd/" + std::to_string(fileno(stream));
        errno = 0;
        written = linkat(AT_FDCWD, link.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        error_number = errno;
        unnamed_ = !written;
    }
    errno = 0;
    written = std::fclose(stream) == 0 && written;
    if (error_number == 0) error_number = errno;
    if (written) {
        errno = 0;
        written = std::rename(temporary_.c_str(), path_.c_str()) == 0;
        error_number = errno;
    }
    if (!written) {
        error = failure(path_, error_number);
        return false;
    }
    temporary_.clear();
    return true;
}

bool replace_file(const std::string& path, std::span<const char> bytes, std::string& error) {
    const std::unique_ptr<ReplacingFile> file = ReplacingFile::create(path, error);
    if (!file) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file->stream()) != bytes.size()) {
        error = failure(path, errno);
        return false;
    }
    return file->commit(error);
}

}  // namespace workbench
