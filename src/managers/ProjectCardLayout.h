#pragma once

#include <QRectF>

// Where a project card puts its parts, in y-up numbers relative to the card's bottom-left. A list card
// (type 0) scales its picture column with the card's height and makes room at its left for the delete
// button when it is opened; every other type is the large carousel card with a fixed arrangement.
class ProjectCardLayout {
public:
    static constexpr double kListWidth = 190.0;
    static constexpr double kListHeight = 60.0;
    static constexpr double kCarouselHeight = 160.0;
    static constexpr double kPlayButtonSide = 56.0;

    struct Frames {
        QRectF frame;        // the frame picture around the player
        QRectF player;
        QRectF backgroundMark;
        QRectF playButton;
        QRectF nameField;
        QRectF framesField;
        QRectF description;  // meaningful for list cards only
        QRectF deleteButton;
    };

    // Which buttons a card shows in its present state.
    struct EditState {
        bool playButtonVisible = false;
        bool deleteButtonVisible = false;
        bool textsVisible = false;
    };

    static Frames framesFor(int type, double width, double height, bool opened);
    static EditState editStateFor(int type, bool opened, bool selected, bool playing);
};
