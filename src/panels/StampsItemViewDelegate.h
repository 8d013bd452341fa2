/*
 * The callback through which a stamp row reports its click to its owner.
 */
#pragma once

class StampsItemView;

class StampsItemViewDelegate {
public:
    virtual ~StampsItemViewDelegate() = default;

    virtual void stampsItemViewDidSelect(StampsItemView* row) = 0;
};
