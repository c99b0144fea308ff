/*
 * Defines the constant-initialized global registry and the throw that reports contract violations.
 */
#include "vectormath/internal/registry/registry.h"

#include "vectormath/internal/registry/failure.h"

namespace vectormath::registry {

constinit OpRegistry Global;

void Fatal(const char* message) { throw FatalError(message); }

}  // namespace vectormath::registry
