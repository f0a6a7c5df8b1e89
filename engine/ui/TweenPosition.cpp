/*
 * Places the object on the straight line between From and To; an eased value above 1 goes past To.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Object.h"

namespace eng {

void TweenPosition::OnSample(float eased) {
    GetObject().SetLocalPosition(From + (To - From) * eased);
}

}  // namespace eng
