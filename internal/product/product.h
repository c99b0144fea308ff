// A product: its name, its factory description and its plug-in classes, and
// their registration with the framework's class registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg/errs/errors.h"
#include "pkg/plugin/processor.h"

namespace product {

struct Product {
  std::string Name;
  plugin::FactoryInfo Factory;
  std::vector<std::shared_ptr<plugin::Plugin>> Classes;

  // No classes: nothing happens. Otherwise the factory description is
  // replaced when any of its fields is set, then the classes are registered;
  // a registration error comes back as "<Name>: <error>".
  errs::Error Register() const;
  // Register, throwing the error: a module whose registration fails does not start.
  void MustRegister() const;
};

}  // namespace product
