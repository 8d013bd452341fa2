/*
 * Compares a stored question with what the editor shows now, field by field, and requires the
 * project to still exist.
 */
#include "editor/PageQuestion.h"

bool PageQuestion::isAbout(const PageQuestion& shown) const
{
    const std::shared_ptr<const ProjectDataModel> asked = project.lock();
    return asked && asked == shown.project.lock() && page == shown.page && layPosition == shown.layPosition
           && state == shown.state && background == shown.background;
}
