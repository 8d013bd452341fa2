/*
 * Diffs shown against wanted indices: shown items not wanted are recycled; wanted items not shown
 * are loaded, each once.
 */
#include "managers/CoverFlowReuse.h"

CoverFlowReuse::Plan CoverFlowReuse::plan(const QList<int>& shown, const QList<int>& wanted)
{
    Plan result;
    for (int index : shown) {
        if (!wanted.contains(index))
            result.recycle.append(index);
    }
    for (int index : wanted) {
        if (!shown.contains(index) && !result.load.contains(index))
            result.load.append(index);
    }
    return result;
}
