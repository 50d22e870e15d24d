#pragma once
// The LED matrix's service as the other subsystems reach it: the layout
// editor, the matrix window's preview and the playbacks' sound to matrix.
#include "core/services/LedMatrix.h"

namespace matrix {

services::LedMatrix& service();

} // namespace matrix
