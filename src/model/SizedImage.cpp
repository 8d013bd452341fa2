/*
 * Reports whether the held picture is null, ignoring the display size.
 */
#include "model/SizedImage.h"

bool SizedImage::isNull() const
{
    return image.isNull();
}
