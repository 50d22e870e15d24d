#pragma once
// How many message boxes, input boxes and file dialogs have waited for an
// answer so far (a test script's answers too): work that timed itself and
// asked meanwhile measured the operator, not itself.

namespace platform {

int promptsAsked();
// Called by every prompt that waits for its answer.
void notePromptAsked();

} // namespace platform
