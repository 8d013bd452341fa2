/*
 * Keeps one process-wide hook in a function-local static; renamed() calls it only when set.
 */
#include "platform/RenameHook.h"

namespace {

RenameHook::Hook& hook()
{
    static RenameHook::Hook current;
    return current;
}

}  // namespace

void RenameHook::set(Hook newHook)
{
    hook() = std::move(newHook);
}

void RenameHook::renamed(const QString& path)
{
    if (hook())
        hook()(path);
}
