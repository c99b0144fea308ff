/*
 * Checks class registration and the factory description against the real process-wide state. The
 * published table is never reset, so the failure test, which expects factoryClasses() to be null,
 * has to run before the test that publishes one. The small idClass plugin supplies only an ID and
 * a name, which is what registration reads.
 */
#include "pkg/plugin/cbridge/classes.h"

#include <gtest/gtest.h>

#include "pkg/framework/plugin/info.h"
#include "pkg/plugin/cbridge/startup.h"

namespace plugin::cbridge {
namespace {

class idClass : public Plugin {
 public:
  explicit idClass(std::string id) : id_(std::move(id)) {}
  std::shared_ptr<Processor> CreateProcessor() override { return nullptr; }
  framework::plugin::Info GetInfo() override { return {id_, "Class " + id_, "", "", ""}; }

 private:
  std::string id_;
};

std::shared_ptr<Plugin> cls(std::string id) { return std::make_shared<idClass>(std::move(id)); }

// Failures first: none of them publishes a table.
TEST(RegisterClasses, FailuresPublishNothing) {
  struct Case {
    std::vector<std::shared_ptr<Plugin>> plugins;
    std::string want;
  };
  // Indexes in the messages count from zero and name the entry that failed: in a, b, a the third
  // entry repeats the first, so the message says 2. The last row shows that a tab and a quote in
  // the ID come out escaped.
  const std::vector<Case> cases = {
      {{}, "register classes: at least one plugin is required"},
      {{cls("a"), cls("b"), nullptr}, "register class 2: plugin is nil"},
      {{cls("a"), cls("")}, "register class 1: plugin ID cannot be empty"},
      {{cls("a"), cls("b"), cls("a")}, "register class 2: duplicate class ID for \"a\""},
      {{cls("x\ty\"z"), cls("x\ty\"z")}, "register class 1: duplicate class ID for \"x\\ty\\\"z\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegisterClasses(c.plugins).Message(), c.want);
    EXPECT_EQ(factoryClasses(), nullptr);
  }
}

TEST(RegisterClasses, PublishesInOrderWithDerivedIDs) {
  ASSERT_FALSE(RegisterClasses(std::vector{cls("org.example.one"), cls("org.example.two")}));
  const ClassList* t = factoryClasses();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ((*t)[0].name, "Class org.example.one");
  EXPECT_EQ((*t)[0].cid, framework::plugin::generateDeterministicUID("org.example.one"));
  EXPECT_NE((*t)[0].cid, (*t)[1].cid);
  // The high four bits of byte 6 hold the UUID version, 4, and the top two bits of byte 8 hold the
  // variant, binary 10.
  EXPECT_EQ((*t)[0].cid[6] >> 4, 4);
  EXPECT_EQ((*t)[0].cid[8] >> 6, 2);
  // A later failure keeps the published table.
  EXPECT_TRUE(RegisterClasses({}));
  EXPECT_EQ(factoryClasses(), t);
}

TEST(FactoryDescription, SetReplacesAllThreeFields) {
  SetFactoryInfo({"Vendor", "", ""});
  const FactoryInfo info = globalFactoryInfo();
  EXPECT_EQ(info.Vendor, "Vendor");
  EXPECT_EQ(info.URL, "");
  EXPECT_EQ(info.Email, "");
}

}  // namespace
}  // namespace plugin::cbridge

// Registers no class, so it cannot disturb the null table the first test expects.
void plugin::cbridge::ModuleInit() {}
