// Linked into every suite whose code uses the model (cmake/Peltra.cmake). The project store's worker and the
// undo folders' deleter live as long as the process and work in the folders of the test that handed them the
// work: after each test the shared model goes, as at the end of a run, and both workers finish, before the
// test's folders are removed.

#include "model/PTDataModel.h"
#include "model/StoreQueue.h"
#include "model/UndoFolders.h"
#include "platform/SerialQueue.h"
#include "support/TestFolders.h"

namespace {

const bool g_settles = [] {
    TestFolders::addSettleStep([] {
        PTDataModel::setSharedModel(nullptr);
        StoreQueue::shared().waitForIdle();
        UndoFolders::waitForSetAside();
    });
    return true;
}();

}  // namespace
