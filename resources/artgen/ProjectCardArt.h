#pragma once

#include <QImage>

// The project cards' pictures: the mat around a card's mini player, the round play and pause buttons laid
// over it, the small delete button of the opened card, and the tag that marks a project with a background.
enum class CardButton { Play, Pause };

QImage drawCardFrame();
QImage drawCardButton(CardButton button);
QImage drawDeleteButton();
QImage drawBackgroundTag();
