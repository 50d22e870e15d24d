#pragma once
// Installs the seams the stage plot implements. Each hook reaches the one
// stage plot window (created and loaded on first use), so installing early
// creates no window.
namespace stageplotseams {

void installSeams();

} // namespace stageplotseams
