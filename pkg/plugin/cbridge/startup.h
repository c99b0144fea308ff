// Load-time start-up of the module. The module's entry file defines
// ModuleInit, which runs every package's initialisation step in the fixed
// order and ends with the product's registration. Every exported entry point
// and every bridge function calls WaitStarted first, so the steps run exactly
// once, before anything else, whichever host thread calls in first.
#pragma once

namespace plugin::cbridge {

// Defined once per module (the module's entry file; a test defines its own).
// A failure is reported by throwing.
void ModuleInit();

// Runs ModuleInit once and waits for it; false when it failed, in which case
// the failure was printed and the module offers no classes.
bool WaitStarted() noexcept;

}  // namespace plugin::cbridge
