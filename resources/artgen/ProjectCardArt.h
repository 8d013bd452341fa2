#pragma once

#include <QImage>

// The project cards' pictures: the mat around a card's mini player, the round play and pause buttons laid
// over it, the small delete button of the opened card, the tag that marks a project with a background,
// the mark of a card chosen for combining (in the play button's place, which a chosen card hides) and the
// desk's own upright tag of the background.
enum class CardButton { Play, Pause };

QImage drawCardFrame();
QImage drawCardButton(CardButton button);
QImage drawDeleteButton();
QImage drawChosenMark();
QImage drawBackgroundTag();

// The desk's background tag, upright: one look while the project shows a library background, one while the
// background itself is being drawn.
enum class DeskTagLook { Library, Editing };
QImage drawDeskBackgroundTag(DeskTagLook look);
