/*
 * Reads what an export needs from a project into a plan, then derives the video's timing from the
 * page count and the speed alone. fromProject is the only method that touches the project; the
 * others work on the copied lists and speed.
 */
#include "media/ExportPlan.h"

#include "media/ffmpegEncode.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"

#include <cmath>

namespace {

// A day of video; a speed that asks for more is damaged data, not an animation.
constexpr double kMaxFrames = 24.0 * 3600.0 * VideoTickRate;
constexpr int kBackgroundTypeColor = 7;

bool isAnimatedBackground(int type)
{
    return type >= 3 && type <= 6;
}

} // namespace

ExportPlan ExportPlan::fromProject(const ProjectDataModel& project)
{
    ExportPlan plan;
    plan.animationSpeed = project.animationSpeed();
    plan.soundPath = project.audioPath();
    const qint64 count = project.imageCount();
    for (qint64 page = 1; page <= count; ++page)
        plan.snapshotPaths.append(project.snapshotFullPathAtPage(page, false));
    const int type = project.backgroundType();
    const QString name = project.curBackgroundName().value_or(QString());
    // Types 3 to 6 take one library path per page, kBackgroundTypeColor takes the colour, and any
    // other type takes the static picture. Without a name, no path is filled.
    if (isAnimatedBackground(type)) {
        if (!name.isEmpty()) {
            const BackgroundLibrary& library = PTDataModel::sharedModel().backgroundLibrary();
            for (qint64 page = 1; page <= count; ++page)
                plan.animatedBackgroundPaths.append(library.dynamicBackgroundFullPathWithBackgroundName(name, page));
        }
    } else if (type == kBackgroundTypeColor) {
        plan.backgroundColor = project.curBackgroundColor();
    } else if (!name.isEmpty()) {
        plan.staticBackgroundPath = project.backgroundFullPath();
    }
    return plan;
}

bool ExportPlan::isExportable() const
{
    const double frames = static_cast<double>(pageCount()) * framesPerPage();
    // An empty page list passes with zero frames. For a speed of zero the product is infinite, and
    // for NaN it is NaN; the speed tests reject both anyway.
    return std::isfinite(animationSpeed) && animationSpeed > 0.0f && frames <= kMaxFrames;
}

qint64 ExportPlan::frameCount() const
{
    // Speed 0.75 and one page: F = 2 / 0.75 = 2.67, rounded up to 3 frames.
    return static_cast<qint64>(std::ceil(static_cast<double>(pageCount()) * framesPerPage()));
}

double ExportPlan::duration() const
{
    return static_cast<double>(pageCount()) * framesPerPage() / VideoTickRate;
}

qint64 ExportPlan::pageForFrame(qint64 frame) const
{
    // Speed 0.5 gives F = 4, so frame 5 gives 5 / 4 + 1 = 2.25, truncated to page 2. Past the end,
    // the clamp holds the last page. With no pages it gives 1, and value() then returns an empty
    // path.
    const auto page = static_cast<qint64>(static_cast<double>(frame) / framesPerPage() + 1.0);
    return std::clamp<qint64>(page, 1, std::max<qint64>(1, pageCount()));
}

QString ExportPlan::snapshotForFrame(qint64 frame) const
{
    return snapshotPaths.value(pageForFrame(frame) - 1);
}

QString ExportPlan::animatedBackgroundForFrame(qint64 frame) const
{
    return animatedBackgroundPaths.value(pageForFrame(frame) - 1);
}
