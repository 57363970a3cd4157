// The master clock's TimeIs on its own thread while modules come and go.
#include <atomic>
#include <thread>

#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

// A module that reports a TimeIs received after its removal had returned.
struct Watched {
  explicit Watched(const std::string& name, std::atomic<int>& lateCalls)
      : module([&] {
          auto c = testkit::StandardConfig(name);
          c.onTimeIs = [this, &lateCalls](double) {
            if (removed.load()) lateCalls.fetch_add(1);
          };
          return c;
        }()) {}
  std::atomic<bool> removed{false};
  FakeModule module;
};

TEST(DocClockThread, ModulesComeAndGoWhileTheClockRuns) {
  std::atomic<int> lateCalls{0};
  FakeModule engine(testkit::StandardConfig("engine"));
  CDoc doc;
  doc.AddEngineModule(&engine);
  doc.SetMasterClock(&engine);

  std::atomic<bool> stop{false};
  std::atomic<long> ticks{0};
  std::thread clock([&] {
    double time = 0.0;
    while (!stop.load()) {
      doc.TimeIs(time += 0.01);
      ticks.fetch_add(1);
    }
  });

  for (int i = 0; i < 1500; ++i) {
    auto w = std::make_unique<Watched>("m" + std::to_string(i), lateCalls);
    const bool display = i % 2 == 0;
    if (display)
      doc.AddDisplayModule(&w->module);
    else
      doc.AddEngineModule(&w->module);
    if (i % 3 == 0) doc.SetModulePriority(&w->module, 0.5f);
    if (i % 50 == 0) {  // let the clock reach it now and then
      const long seen = ticks.load();
      while (ticks.load() < seen + 2) std::this_thread::yield();
    }
    if (display)
      doc.RemoveDisplayModule(&w->module);
    else
      doc.RemoveEngineModule(&w->module);
    w->removed.store(true);
    // Destroyed right away: a later use would be a use after free.
  }
  stop.store(true);
  clock.join();

  EXPECT_EQ(lateCalls.load(), 0);
  EXPECT_GT(engine.Player().TimeIsCount(), 0);
  EXPECT_EQ(engine.Player().TimeIsCount(), ticks.load()) << "the registered module missed none";
}

TEST(DocClockThread, AModuleThatRemovesAnotherFromItsOwnTimeIs) {
  std::atomic<int> lateCalls{0};
  Watched victim("victim", lateCalls);
  auto cc = testkit::StandardConfig("caller");
  CDoc doc;
  bool done = false;
  cc.onTimeIs = [&](double) {
    if (done) return;
    done = true;
    doc.RemoveEngineModule(&victim.module);  // on the clock's own walk
    victim.removed.store(true);
  };
  FakeModule caller(cc);
  doc.AddDisplayModule(&caller);  // display modules are visited first
  doc.AddEngineModule(&victim.module);
  doc.SetMasterClock(&caller);

  doc.TimeIs(1.0);  // returns: no wait for itself
  EXPECT_EQ(lateCalls.load(), 0) << "the removed module was not called on that walk";
  doc.TimeIs(2.0);
  EXPECT_EQ(lateCalls.load(), 0);
  EXPECT_EQ(caller.Player().TimeIsCount(), 2);
  EXPECT_EQ(victim.module.Player().TimeIsCount(), 0);
}

}  // namespace
}  // namespace test

}  // namespace quillet
