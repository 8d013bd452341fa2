#pragma once

#include <QImage>

class AddBackgroundView;

// The owner of the add tile: it gets each picture the user chose and that could be read.
class AddBackgroundViewDelegate {
public:
    virtual ~AddBackgroundViewDelegate() = default;

    virtual void addBackgroundViewDidAdd(AddBackgroundView* tile, const QImage& picture) = 0;
};
