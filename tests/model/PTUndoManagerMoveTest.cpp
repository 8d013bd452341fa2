#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"

#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Block moves as the frame manager makes them, chosen from a seed: the move is made first and then
// recorded with the numbers the model answered and where the first moved page stands now.
class RandomMover {
public:
    RandomMover(ProjectDataModel& model, PTUndoManager& manager, unsigned seed)
        : m_model(model), m_manager(manager), m_random(seed)
    {
    }

    // A move whose list is not empty and that fits the lists as they are now.
    QString step()
    {
        for (;;) {
            const qint64 count = m_model.imageCount();
            const qint64 aside = m_model.temporaryCount();
            switch (below(5)) {
            case 0:
                if (count >= 2) {
                    const QList<qint64> pages = subset(count, std::min<qint64>(4, count - 1));
                    const qint64 target = 1 + below(count - pages.size() + 1);
                    m_manager.addTempWithMovePages(m_model.moveImagesFrom(pages, target), false, target, false);
                    return QStringLiteral("within the page list to %1").arg(target);
                }
                break;
            case 1:
                if (count >= 2 && aside < kMaxTemporaryPages) {
                    const QList<qint64> pages = subset(count, std::min({4LL, count - 1, kMaxTemporaryPages - aside}));
                    const QList<qint64> moved = *m_model.moveImagesToTemporaryWithPages(pages);
                    m_manager.addTempWithMovePages(moved, false, m_model.temporaryCount() - moved.size() + 1, true);
                    return QStringLiteral("into the set-aside list");
                }
                break;
            case 2:
                if (aside >= 1) {
                    const QList<qint64> marks = subset(aside, std::min<qint64>(4, aside));
                    const qint64 target = 1 + below(count + 1);
                    m_manager.addTempWithMovePages(m_model.moveTemporaryAtpages(marks, target), true, target, false);
                    return QStringLiteral("out of the set-aside list to %1").arg(target);
                }
                break;
            case 3:
                // A drop back into the set-aside list moves nothing, and neither do its undo and redo.
                if (aside >= 1) {
                    m_manager.addTempWithMovePages(subset(aside, aside), true, 1, true);
                    return QStringLiteral("within the set-aside list");
                }
                break;
            default:
                // A move the frame manager refused is recorded with no pages.
                m_manager.addTempWithMovePages({}, false, 1 + below(count), false);
                return QStringLiteral("nothing");
            }
        }
    }

private:
    qint64 below(qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(m_random); }

    // 1 to `most` distinct numbers of 1 .. n, in random order.
    QList<qint64> subset(qint64 n, qint64 most)
    {
        QList<qint64> all;
        for (qint64 i = 1; i <= n; ++i)
            all.append(i);
        std::shuffle(all.begin(), all.end(), m_random);
        return all.mid(0, 1 + below(most));
    }

    ProjectDataModel& m_model;
    PTUndoManager& m_manager;
    std::mt19937 m_random;
};

QString order(const ProjectDataModel& model)
{
    QStringList aside;
    for (const PageInfo& page : model.temporarysArray())
        aside.append(page.iconName);
    return ProjectTestSupport::iconOrder(model).join(u' ') + QStringLiteral(" | ") + aside.join(u' ');
}

TEST(UndoMoves, RandomBlockMovesAreUndoneAndRedoneExactly)
{
    for (unsigned seed = 1; seed <= 15; ++seed) {
        SCOPED_TRACE(seed);
        QSet<QString> written;
        auto model = ProjectTestSupport::projectWithPages(3 + static_cast<int>(seed % 8), &written);
        ASSERT_NE(model, nullptr);
        PTUndoManager manager;
        manager.resetWithJobName(model->curProjectName(), model);
        RandomMover mover(*model, manager, seed);

        QStringList states{order(*model)};
        QStringList moves;
        for (int i = 0; i < 16; ++i) {
            moves.append(mover.step());
            states.append(order(*model));
        }
        for (qsizetype i = moves.size(); i > 0; --i) {
            ASSERT_TRUE(manager.undo());
            ASSERT_EQ(order(*model), states[i - 1]) << "undo of move " << i << ": " << moves[i - 1].toStdString();
            const QStringList problems = ProjectInvariants::violations(*model, written);
            ASSERT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        }
        EXPECT_FALSE(manager.canUndo());
        for (qsizetype i = 1; i <= moves.size(); ++i) {
            ASSERT_TRUE(manager.redo());
            ASSERT_EQ(order(*model), states[i]) << "redo of move " << i << ": " << moves[i - 1].toStdString();
        }
        // What undo and redo left is on disk too.
        ProjectTestSupport::waitForWrites();
        const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(order(*reread), states.last());
    }
}

}  // namespace
