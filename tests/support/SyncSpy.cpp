#include "support/SyncSpy.h"

#include <cerrno>
#include <mutex>

#include <dlfcn.h>

namespace {

// Never destroyed: workers still write files while the program ends.
std::mutex& mutex()
{
    static auto* const made = new std::mutex;
    return *made;
}

SyncSpy::StandIn& current()
{
    static auto* const made = new SyncSpy::StandIn;
    return *made;
}

SyncSpy::StandIn standIn()
{
    const std::lock_guard lock(mutex());
    return current();
}

}  // namespace

// Linked into the program in place of the C library's: AtomicFile's sync comes here.
extern "C" int fdatasync(int descriptor)
{
    const SyncSpy::StandIn spy = standIn();
    return spy ? spy(descriptor) : SyncSpy::systemSync(descriptor);
}

SyncSpy::SyncSpy(StandIn standIn)
{
    const std::lock_guard lock(mutex());
    current() = std::move(standIn);
}

SyncSpy::~SyncSpy()
{
    const std::lock_guard lock(mutex());
    current() = nullptr;
}

int SyncSpy::systemSync(int descriptor)
{
    using Sync = int (*)(int);
    static const auto sync = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
    return sync(descriptor);
}

int SyncSpy::lostWrite(int)
{
    errno = EIO;
    return -1;
}
