/*
 * Registers a product's classes after setting the factory description they belong to; the order
 * matters little to a caller, since a failed registration leaves the new description in place.
 */
#include "internal/product/product.h"

#include <stdexcept>

#include "pkg/plugin/cbridge/classes.h"

namespace product {

errs::Error Product::Register() const {
  if (Classes.empty()) return {};
  if (!Factory.Vendor.empty() || !Factory.URL.empty() || !Factory.Email.empty()) {
    plugin::cbridge::SetFactoryInfo(Factory);
  }
  return errs::Prefix(Name, plugin::cbridge::RegisterClasses(Classes));
}

void Product::MustRegister() const {
  if (auto err = Register()) throw std::runtime_error(err.Message());
}

}  // namespace product
