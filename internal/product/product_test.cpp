/*
 * Exercises registration through the registry's own accessors, which show state shared by the
 * whole process. Since a description set by one test is still there in the next, the tests that
 * compare with the defaults put these back first.
 */
#include "internal/product/product.h"

#include <gtest/gtest.h>

#include "pkg/framework/plugin/base_processor.h"
#include "pkg/plugin/cbridge/classes.h"
#include "pkg/plugin/cbridge/startup.h"

namespace product {
namespace {

// A class with nothing but an identity: its display name is "Test " plus the ID, and the null
// processor is enough because registration is all that is tested.
class namedClass : public plugin::Plugin {
 public:
  explicit namedClass(std::string id) : id_(std::move(id)) {}
  std::shared_ptr<plugin::Processor> CreateProcessor() override { return nullptr; }
  framework::plugin::Info GetInfo() override { return {id_, "Test " + id_, "1.0.0", "V", "Fx"}; }

 private:
  std::string id_;
};

TEST(ProductRegistration, NoClassesRegistersNothingAndKeepsTheDescription) {
  plugin::cbridge::SetFactoryInfo(plugin::cbridge::defaultFactoryInfo());
  Product p{"Empty", {"Vendor", "https://example.org", "a@example.org"}, {}};
  EXPECT_FALSE(p.Register());
  EXPECT_EQ(plugin::cbridge::globalFactoryInfo().Vendor, plugin::cbridge::defaultFactoryInfo().Vendor);
}

TEST(ProductRegistration, ErrorsNameTheProductAndLeaveTheDescriptionReplaced) {
  // Only the vendor is set, which is enough to replace all three fields, so URL and e-mail become
  // empty. The repeated ID sits at index 1, hence "class 1" in the message.
  Product p{"Dup", {"Orvik Project", "", ""}, {std::make_shared<namedClass>("x"), std::make_shared<namedClass>("x")}};
  const errs::Error err = p.Register();
  EXPECT_EQ(err.Message(), "Dup: register class 1: duplicate class ID for \"x\"");
  const plugin::FactoryInfo info = plugin::cbridge::globalFactoryInfo();
  EXPECT_EQ(info.Vendor, "Orvik Project");
  EXPECT_EQ(info.URL, "");
  EXPECT_EQ(info.Email, "");
  EXPECT_THROW(p.MustRegister(), std::runtime_error);
}

TEST(ProductRegistration, AllEmptyDescriptionKeepsTheFrameworkDefaults) {
  plugin::cbridge::SetFactoryInfo(plugin::cbridge::defaultFactoryInfo());
  Product p{"Ok", {}, {std::make_shared<namedClass>("org.example.ok")}};
  EXPECT_FALSE(p.Register());
  EXPECT_EQ(plugin::cbridge::globalFactoryInfo().URL, plugin::cbridge::defaultFactoryInfo().URL);
  ASSERT_NE(plugin::cbridge::factoryClasses(), nullptr);
  // The class list holds display names, so the ID comes back with its "Test " prefix.
  EXPECT_EQ(plugin::cbridge::factoryClasses()->at(0).name, "Test org.example.ok");
}

}  // namespace
}  // namespace product

// The registry's start-up hook; this test registers by hand.
void plugin::cbridge::ModuleInit() {}
