#include "model/StoreQueue.h"

#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"

SerialQueue& StoreQueue::shared()
{
    static SerialQueue& queue = [] () -> SerialQueue& {
        // The queue finishes its jobs when the process ends; what they use is made first, so that it is
        // destroyed after them.
        AppPaths::libraryDir();
        NotificationCenter::defaultCenter();
        static SerialQueue made(QStringLiteral("Project store"));
        return made;
    }();
    return queue;
}
