#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/storage/StoreFiles.h"

namespace engine {
namespace {
int lockFd = -1;  // holds the store's lock file while this process owns the store
}

void StoreFiles::Prepare(const std::filesystem::path&) {}

bool StoreFiles::Ready() {
    return true;
}

// One process owns a store at a time: each copy keeps its own cache, so two would overwrite
// each other's values. The lock dies with the process, however it ends.
StoreFiles::Lock StoreFiles::LockStore(const std::filesystem::path& file) {
    Unlock();
    int fd = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Lock::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unavailable;
    }
    lockFd = fd;
    return Lock::Owned;
}

void StoreFiles::Unlock() {
    if (lockFd >= 0) close(lockFd);  // closing releases the lock
    lockFd = -1;
}

void StoreFiles::Written() {}

bool StoreFiles::Syncing() {
    return false;
}

}  // namespace engine
