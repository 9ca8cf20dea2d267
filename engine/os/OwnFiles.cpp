/*
 * Replaces files by filling a temporary beside the target and renaming it over the target, so a
 * reader finds either the old content or the new. A Replacement goes through Create, then Write or
 * OpenStream, then Commit; its destructor discards whatever was not committed. A process-wide hold
 * makes ordinary replacements and appends fail with its reason, while program files pass it.
 */
#include "engine/os/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Hold {
    std::mutex mutex;
    std::atomic<bool> held{false};
    std::string why;
};
Hold& H() {
    static Hold h;
    return h;
}

bool Refused(const fs::path& path, std::string& error) {
    Hold& h = H();
    // The flag alone decides, without the lock; the mutex guards the reason, which HoldWrites may
    // be changing.
    if (!h.held.load()) return false;
    std::lock_guard lock(h.mutex);
    error = "nothing is written this run (" + h.why + "), so not " + path.string();
    return true;
}

std::string Errno(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

void OwnFiles::HoldWrites(std::string why) {
    Hold& h = H();
    std::lock_guard lock(h.mutex);
    h.why = std::move(why);
    h.held = true;
}

void OwnFiles::ReleaseWrites() {
    H().held = false;
}

bool OwnFiles::WritesHeld() {
    return H().held.load();
}

bool OwnFiles::Replace(const fs::path& path, std::string_view bytes, std::string& error) {
    // The process id keeps two running programs from sharing a temporary. When a step fails the
    // later ones are skipped, and r's destructor removes the temporary.
    Replacement r(path, ".part" + std::to_string(::getpid()));
    return r.Create(error) && r.Write(bytes, error) && r.Commit(error);
}

bool OwnFiles::ReplaceProgramFile(const fs::path& path, std::string_view bytes, std::string& error) {
    Replacement r(path, ".part" + std::to_string(::getpid()), true);
    return r.Create(error) && r.Write(bytes, error) && r.Commit(error);
}

int OwnFiles::OpenForAppend(const fs::path& path, std::string& error) {
    if (Refused(path, error)) return -1;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path; O_NONBLOCK keeps a FIFO
    // without a reader from blocking the open.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = Errno("cannot open", path);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot append to " + path.string() + ": not a regular file";
        return -1;
    }
    return fd;
}

OwnFiles::Replacement::Replacement(fs::path target, std::string suffix, bool programFile)
    : target_(std::move(target)), temporary_(target_.string() + suffix), programFile_(programFile) {}

OwnFiles::Replacement::~Replacement() {
    Abandon();
}

bool OwnFiles::Replacement::Create(std::string& error) {
    // Comes before the early return, so a hold raised midway also stops the next Write or Commit.
    if (!programFile_ && Refused(target_, error)) return false;
    if (fd_ >= 0) return true;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_ = ::open(temporary_.c_str(), kFlags, 0644);
    if (fd_ < 0 && errno == EEXIST) {
        // Left by a killed run, or planted: the name itself goes, whatever it points at.
        if (::unlink(temporary_.c_str()) == 0) fd_ = ::open(temporary_.c_str(), kFlags, 0644);
    }
    if (fd_ < 0) {
        error = Errno("cannot write", temporary_);
        return false;
    }
    created_ = true;
    return true;
}

bool OwnFiles::Replacement::Write(std::string_view bytes, std::string& error) {
    if (!Create(error)) return false;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure, so the loop cannot spin; a short write, say 4 of 10 bytes,
        // goes round again for the other 6.
        if (n <= 0) {
            error = Errno("cannot write", temporary_);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::FILE* OwnFiles::Replacement::OpenStream(std::string& error) {
    if (!Create(error)) return nullptr;
    // The stream owns a duplicate, so the caller's fclose leaves fd_ open for Commit. That fclose
    // must come before Commit, or buffered bytes may still be missing at the rename.
    int copy = ::dup(fd_);
    std::FILE* f = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
    if (!f) {
        error = Errno("cannot write", temporary_);
        if (copy >= 0) ::close(copy);
    }
    return f;
}

bool OwnFiles::Replacement::Commit(std::string& error) {
    if (!Create(error)) return false;
    const int fd = fd_;
    // Cleared before the close, so Abandon cannot close the same descriptor twice.
    fd_ = -1;
    if (::close(fd) != 0) {
        error = Errno("cannot write", temporary_);
        Abandon();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = Errno("cannot put in place", target_);
        Abandon();
        return false;
    }
    // The temporary's name is gone after the rename, so the destructor must not unlink it.
    created_ = false;
    return true;
}

void OwnFiles::Replacement::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (created_) ::unlink(temporary_.c_str());
    created_ = false;
}

}  // namespace engine
