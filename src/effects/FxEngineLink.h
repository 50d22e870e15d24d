#pragma once
// The channel effects run over the shape tool's step range, sine choice and
// offsets: these hand the engine's values to them and take back what they
// changed.
namespace effects {
void fxStateFromEngine();
void fxStateToEngine();
} // namespace effects
