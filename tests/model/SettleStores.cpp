// Linked into every suite whose code uses the model (cmake/Peltra.cmake). The project store's worker lives as
// long as the process and writes into the folders of the test that handed it the work: after each test the
// shared model goes, as at the end of a run, and the worker finishes, before the test's folders are removed.

#include "model/PTDataModel.h"
#include "model/StoreQueue.h"
#include "platform/SerialQueue.h"
#include "support/TestFolders.h"

namespace {

const bool g_settles = [] {
    TestFolders::addSettleStep([] {
        PTDataModel::setSharedModel(nullptr);
        StoreQueue::shared().waitForIdle();
    });
    return true;
}();

}  // namespace
