/*
 * Drives a ProjectDataModel through random page edits that a seed can replay. Each step reads the
 * main and set-aside page lists afresh, splits each into groups that start at key frames, and uses
 * the seeded generator to choose one of eleven operations. Every operation acts on whole groups,
 * or at the insertion points in front of each group or past the last page. The returned text names
 * the operation and its numbers, so a failing run can be read back with its seed.
 */
#include "RandomPageEditor.h"

namespace {

// Groups of a page list as (first page, page count), pages counting from 1.
QList<QPair<qint64, qint64>> groupsOf(const QList<PageInfo>& pages)
{
    // Each key frame opens a group, and the isEmpty test also makes page 1 open one when it is not
    // a key frame. Key flags [yes, no, no, yes, no] give the groups (1,3) and (4,2).
    QList<QPair<qint64, qint64>> groups;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i].isKeyFrame() || groups.isEmpty())
            groups.append({i + 1, 1});
        else
            ++groups.last().second;
    }
    return groups;
}

QList<qint64> pagesOf(const QPair<qint64, qint64>& group)
{
    QList<qint64> pages;
    // Lists the 1-based pages from first to first+count-1, so the group (4,2) gives 4 and 5.
    for (qint64 page = group.first; page < group.first + group.second; ++page)
        pages.append(page);
    return pages;
}

// Where a group may be put: in front of any group, or at the end.
QList<qint64> insertionPoints(const QList<PageInfo>& pages)
{
    QList<qint64> points;
    for (const auto& group : groupsOf(pages))
        points.append(group.first);
    // One past the last page lets a group go at the end. Five pages in the groups (1,3) and (4,2)
    // give the points 1, 4 and 6.
    points.append(pages.size() + 1);
    return points;
}

}  // namespace

RandomPageEditor::RandomPageEditor(std::shared_ptr<ProjectDataModel> model, unsigned seed, QString picture)
    : m_model(std::move(model)), m_random(seed), m_picture(std::move(picture))
{
}

qint64 RandomPageEditor::below(qint64 n)
{
    // The range is 0 to n-1 inclusive. Every draw advances m_random, so the order of draws in
    // step() is part of what a seed replays.
    return std::uniform_int_distribution<qint64>(0, n - 1)(m_random);
}

QString RandomPageEditor::step()
{
    const QList<PageInfo> pages = m_model->imagesArray();
    const QList<PageInfo> temporary = m_model->temporarysArray();
    const auto groups = groupsOf(pages);
    const auto temporaryGroups = groupsOf(temporary);
    // The group is drawn before the operation, even for cases that ignore it, so each step uses
    // this draw.
    const auto group = pick(groups);
    // Outcomes 0 to 9 map to the cases below, and 10 goes to the import in default.
    switch (below(11)) {
    case 0: {
        const qint64 page = pick(insertionPoints(pages));
        m_model->createImageAtPage(page);
        return QStringLiteral("new page at %1").arg(page);
    }
    case 1:
        // The copy is made of the group's last page.
        m_model->copyImageAtPage(group.first + group.second - 1);
        return QStringLiteral("copy of group %1").arg(group.first);
    case 2:
        // The flag is false for a page of the main list; case 7 passes true with a page number
        // taken from the set-aside list.
        m_model->deleteImageAtPage(group.first, false);
        return QStringLiteral("delete group %1").arg(group.first);
    case 3: {
        QList<qint64> keys;
        for (const auto& each : groups) {
            // Each group joins with odds of one in three, so the list may be empty; the result
            // reports how many were chosen.
            if (below(3) == 0)
                keys.append(each.first);
        }
        m_model->deleteImageAtPages(keys, false);
        return QStringLiteral("delete %1 groups").arg(keys.size());
    }
    case 4: {
        const qint64 count = 1 + below(4);
        m_model->setKeyFrameDupCount(count, group.first);
        // Only this case and the layout case ask the model to save after the change.
        m_model->saveDataInBackground();
        return QStringLiteral("repeat %1 at %2").arg(count).arg(group.first);
    }
    case 5:
        m_model->moveImagesToTemporaryWithPages(pagesOf(group));
        return QStringLiteral("set aside group %1").arg(group.first);
    case 6: {
        // With nothing set aside, this case and the next return without touching the model, though
        // their draws are already spent.
        if (temporaryGroups.isEmpty())
            return QStringLiteral("nothing set aside");
        const auto back = pick(temporaryGroups);
        const qint64 target = pick(insertionPoints(pages));
        m_model->moveTemporaryAtpages(pagesOf(back), target);
        return QStringLiteral("bring back %1 to %2").arg(back.first).arg(target);
    }
    case 7: {
        if (temporaryGroups.isEmpty())
            return QStringLiteral("nothing set aside");
        const auto gone = pick(temporaryGroups);
        m_model->deleteImageAtPage(gone.first, true);
        return QStringLiteral("delete set-aside %1").arg(gone.first);
    }
    case 8: {
        QList<PageInfo> rest = pages;
        // The group is cut out at its 0-based index before the points are taken. Moving (1,3) from
        // (1,3),(4,2) leaves one group of two pages, which gives the points 1 and 3.
        rest.remove(group.first - 1, group.second);
        const qint64 target = pick(insertionPoints(rest));
        m_model->moveImagesFrom(pagesOf(group), target);
        return QStringLiteral("move group %1 to %2").arg(group.first).arg(target);
    }
    case 9: {
        const qint64 page = group.first;
        // The position is 1 or 2, and open is true or false, each with even odds.
        const qint64 position = 1 + below(2);
        const bool open = below(2) == 0;
        m_model->setPage(page, position, open);
        m_model->saveDataInBackground();
        return QStringLiteral("page %1 lay %2 %3").arg(page).arg(position).arg(open);
    }
    default: {
        const qint64 after = group.first + group.second - 1;
        // The import goes after the group's last page, with one or two copies of m_picture and a
        // last argument of 1 or 2.
        m_model->createImageBeginPage(after, QStringList(1 + below(2), m_picture), 1 + below(2));
        return QStringLiteral("import after %1").arg(after);
    }
    }
}
