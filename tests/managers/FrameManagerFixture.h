#pragma once

// The frame manager's fixture: one current project of eight pages, a key frame at 3 with its copies 4 and 5,
// each key frame's icon painted in a colour of its own.

#include "ManagersFixture.h"

#include "model/ProjectDataModel.h"

#include <QColor>
#include <QImage>

class FrameManagerFixture : public ManagersFixture {
protected:
    void SetUp() override
    {
        listProjects({QStringLiteral("Walk")}, 0);
        project = model().currentProjectDataModel();
        ASSERT_TRUE(project);
        for (qint64 page = 2; page <= 6; ++page)
            ASSERT_TRUE(project->createImageAtPage(page));
        project->setKeyFrameDupCount(3, 3);
        ASSERT_TRUE(project->saveData());
        ASSERT_EQ(project->imageCount(), 8);
        for (qint64 page = 1; page <= 8; ++page)
            paintIcon(page, false);
    }

    // The colour of a page's icon: a copy shows its key frame's.
    QColor iconColor(qint64 page, bool mark) const
    {
        const qint64 key = mark ? page : project->keyFramePageWithPage(page);
        return QColor::fromHsv(static_cast<int>((key * 37 + (mark ? 180 : 0)) % 360), 200, 220);
    }
    void paintIcon(qint64 page, bool mark) const
    {
        QImage icon(kPageIconSize, QImage::Format_ARGB32);
        icon.fill(iconColor(page, mark));
        ASSERT_TRUE(icon.save(project->iconFullPathAtPage(page, mark), "PNG"));
    }

    std::shared_ptr<ProjectDataModel> project;
};
