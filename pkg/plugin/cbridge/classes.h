// The class table: one entry per plug-in class, filled by the product's
// registration at load time and published with one atomic store; and the
// factory description the factory reports.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/framework/plugin/info.h"
#include "pkg/plugin/processor.h"

namespace plugin::cbridge {

struct factoryClass {
  std::shared_ptr<Plugin> plugin;
  framework::plugin::UID cid{};
  std::string name;
};

using ClassList = std::vector<factoryClass>;

// Validates every class, derives the class IDs and publishes the new table;
// on failure nothing is published. Errors: "register classes: at least one
// plugin is required", "register class %d: plugin is nil", "register class
// %d: <ValidateUID error>", "register class %d: duplicate class ID for %q".
errs::Error RegisterClasses(std::span<const std::shared_ptr<Plugin>> plugins);

// The published table, or null before the first successful registration.
// A published table is never changed and stays valid until the module unloads.
const ClassList* factoryClasses();

// Replaces all three fields at once (empty ones too).
void SetFactoryInfo(const FactoryInfo& info);
FactoryInfo globalFactoryInfo();

// The framework's own description, used when the product sets none.
FactoryInfo defaultFactoryInfo();

}  // namespace plugin::cbridge
