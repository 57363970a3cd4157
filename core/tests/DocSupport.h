#pragma once
// Shared set-up for the document tests: a document with recording fake
// modules that write into one call log.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "testkit/FakeModule.h"

namespace quillet {

namespace test {

using testkit::FakeModule;

// The engine module's identifier in these tests (display modules keep the
// fake's default).
inline constexpr ZVGUID EngineId{0x464b0010, 0, 0, 0};

class DocTest : public ::testing::Test {
 protected:
  // Modules outlive the document; TearDown empties the document while the
  // modules are still there, as the program does.
  void TearDown() override { doc.EmptyAll(); }

  FakeModule* Make(const std::string& name) { return Make(testkit::StandardConfig(name)); }
  FakeModule* Make(testkit::ModuleConfig config) {
    config.log = log;
    modules.push_back(std::make_unique<FakeModule>(std::move(config)));
    return modules.back().get();
  }
  FakeModule* AddDisplay(const std::string& name) {
    FakeModule* m = Make(name);
    doc.AddDisplayModule(m);
    return m;
  }
  FakeModule* AddEngine(const std::string& name) {
    FakeModule* m = Make(name);
    doc.AddEngineModule(m);
    return m;
  }
  // A display module D and an engine module E, registered.
  void AddPair(testkit::ModuleConfig d = testkit::StandardConfig("D"),
               testkit::ModuleConfig e = testkit::StandardConfig("E", EngineId)) {
    D = Make(std::move(d));
    E = Make(std::move(e));
    doc.AddDisplayModule(D);
    doc.AddEngineModule(E);
  }
  // The facets a module made for a document object.
  static testkit::FakeArrangeFacet* Facet(FakeModule* m, void* obj) { return m->FacetFor(obj); }
  static testkit::FakePropertyFacet* PFacet(FakeModule* m, void* prop) {
    return m->PropertyFacetFor(prop);
  }
  // Modules in the document's visiting order within one group.
  static std::vector<FakeModule*> ByAddress(std::vector<FakeModule*> group) {
    std::sort(group.begin(), group.end(), [](FakeModule* a, FakeModule* b) {
      return reinterpret_cast<std::uintptr_t>(static_cast<IModule*>(a)) <
             reinterpret_cast<std::uintptr_t>(static_cast<IModule*>(b));
    });
    return group;
  }
  std::vector<std::string> Lines(const std::string& prefix = "") const {
    return log->Matching(prefix);
  }

  std::shared_ptr<testkit::CallLog> log = std::make_shared<testkit::CallLog>();
  std::vector<std::unique_ptr<FakeModule>> modules;
  CDoc doc;
  void* const top = &doc;  // names the top level of the object tree
  FakeModule* D = nullptr;
  FakeModule* E = nullptr;
};

}  // namespace test

}  // namespace quillet
