#include "core/Seams.h"

namespace seams {

Frame& frame() {
    static Frame f;
    return f;
}

Effects& effects() {
    static Effects e;
    return e;
}

} // namespace seams
