#include "managers/ProjectCardLayout.h"

namespace {

// Points between a list card's texts and its right edge, counted with the 2-point left inset.
constexpr double kTextEndMargin = 6.0;

QRectF centredSquare(const QRectF& around, double side)
{
    return QRectF(around.center().x() - side / 2, around.center().y() - side / 2, side, side);
}

ProjectCardLayout::Frames listFrames(double height, bool opened)
{
    // The picture column was drawn for a 145-point card and scales with the real height.
    const double s = height / 145.0;
    const double u = opened ? 20.0 : 0.0;
    const double top = 105.0 * s + 2.0;
    const double w = ProjectCardLayout::kListWidth;
    ProjectCardLayout::Frames f;
    f.frame = QRectF(2 + u, 2, 159 * s, 123 * s);
    f.player = QRectF(15 * s + 2 + u, 12 * s + 2, 128 * s, 93 * s);
    f.backgroundMark = QRectF(f.player.right() - 53 * s, top - 23 * s, 60 * s, 28 * s);
    f.playButton = centredSquare(f.player, ProjectCardLayout::kPlayButtonSide * s);
    // The texts run to the card's right edge, less a small margin: the opened card's column is narrow, and a
    // name needs every point of it.
    f.nameField = QRectF(2 + 160 * s + u, top - 10, w - 160 * s - kTextEndMargin - u, 18);
    f.framesField = QRectF(2 + 160 * s + u, top - 25, w - 160 * s - kTextEndMargin - u, 15);
    f.description = QRectF(2 + 175 * s + u, 3, w - 175 * s - kTextEndMargin - u, top - 30);
    f.deleteButton = QRectF(2, (height - 20) / 3, 20, 20);
    return f;
}

ProjectCardLayout::Frames carouselFrames(double width, double height)
{
    ProjectCardLayout::Frames f;
    f.frame = QRectF(10, 5, width - 20, height - 25);
    f.player = QRectF(20, 25, width - 40, height - 55);
    // y-up: the player's top edge is its largest y.
    f.backgroundMark = QRectF(f.player.right() - 60, f.player.bottom() - 28, 60, 28);
    f.playButton = centredSquare(f.player, ProjectCardLayout::kPlayButtonSide);
    f.nameField = QRectF((width - 160) / 2, height - 20, 160, 20);
    f.framesField = QRectF(5, height - 20, 100, 15);
    f.deleteButton = QRectF(width - 30, height - 30, 30, 30);
    return f;
}

}  // namespace

ProjectCardLayout::Frames ProjectCardLayout::framesFor(int type, double width, double height, bool opened)
{
    return type == 0 ? listFrames(height, opened) : carouselFrames(width, height);
}

ProjectCardLayout::EditState ProjectCardLayout::editStateFor(int type, bool opened, bool selected, bool playing)
{
    EditState state;
    state.playButtonVisible = !playing && !selected && opened && type != 1;
    state.deleteButtonVisible = opened;
    state.textsVisible = type != 1;
    return state;
}
