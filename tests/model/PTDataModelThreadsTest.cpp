/*
 * These tests check that ProjectDataModel list changes asked for on a worker thread wait for the
 * main thread's event loop and run there. They also check that readers on other threads only ever
 * see whole lists while the main thread changes them. The fixture supplies startWithProjects to
 * seed the list and model() to reach the shared model.
 */
#include "PTDataModelFixture.h"

#include "model/ProjectDataModel.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using PTDataModelThreadsTest = PTDataModelFixture;

}  // namespace

// A list change asked for on another thread waits for the main thread and is carried out there.
TEST_F(PTDataModelThreadsTest, ChangesFromAnotherThreadRunOnTheMainThread)
{
    startWithProjects({"A"});
    std::atomic<bool> done{false};
    bool created = false;
    std::thread worker([&] {
        created = model().createProject("B", std::nullopt);
        model().setDocumentCurrentIndex(0);
        done = true;
    });
    // The 200 ms pause gives the worker time to reach the model. If done is still false and the
    // list is unchanged, the call is blocked waiting for the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    EXPECT_EQ(model().projectsNameArray(), QStringList{"A"});
    // Pumping events in 10 ms slices lets the queued change run here. Without this loop the worker
    // would never be released, and join would hang.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(created);
    EXPECT_EQ(model().projectsNameArray(), QStringList({"A", "B"}));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
}

// Readers on other threads see whole copies while the main thread changes the list.
TEST_F(PTDataModelThreadsTest, ReadersSeeWholeListsWhileTheListChanges)
{
    startWithProjects({"A", "B", "C"});
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    // Each of the three readers counts as torn any null project or any current project with an
    // empty name, since either would mean it saw a half-built list.
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const QStringList names = model().projectsNameArray();
                for (const auto& project : model().projectModelArray())
                    torn += project ? 0 : 1;
                if (const auto current = model().currentProjectDataModel())
                    torn += current->curProjectName().isEmpty() ? 1 : 0;
                // These results are discarded: the lookups only need to run against a list that is
                // changing under them. names.value(0) yields an empty string if the copy is empty.
                model().indexWithProjectName(names.value(0));
                model().ptFilePathWithIndex(names.size() - 1);
                model().rightNameWithName("A");
            }
        });
    }
    // Each round adds N, moves it to the front, renames it to M, copies M to Mcopy1, combines the
    // two, then removes M. The final check expects every round to leave A, B, C again.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(model().createProject("N", std::nullopt));
        ASSERT_TRUE(model().moveProject("N", 0));
        ASSERT_TRUE(model().changeProjectName("M", "N"));
        ASSERT_TRUE(model().duplicateProject("M"));
        ASSERT_TRUE(model().combineProjects({"M", "Mcopy1"}));
        ASSERT_TRUE(model().removeProject("M"));
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(model().projectsNameArray(), QStringList({"A", "B", "C"}));
}
