// The fixture of the bridge tests: a bridge over the fake engine library,
// with a recording skin engine and host, the program's variables reset and
// reports kept.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "zvac/ZvException.h"

namespace korvan::test {

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    UniMatrix::Reset();
    UniMatrix::samplePoolScene = "SAMPLEPOOL";
    s_reports.clear();
    m_previousReporter =
        zvac::ZvSetReporter([](const zvac::ZvReport& report) { s_reports.push_back(report.text); });
    bridge.SetSkinEngine(&skin);
    bridge.SetHost(&host);
  }
  ~BridgeTest() override {
    zvac::ZvSetReporter(m_previousReporter);
    UniMatrix::Reset();
  }
  // Starts the engine and forgets the calls of the start.
  void Start() {
    bridge.R_DoVandrelInit();
    fake.Clear();
  }
  std::vector<std::string> Calls() const { return fake.Calls(); }

  inline static std::vector<std::string> s_reports;
  FakeVandrel fake;
  VandrelLibrary library{kFakeVandrel};
  zv_Vandrel bridge{library};
  FakeSkin skin;
  FakeHost host;

 private:
  zvac::ZvReporter m_previousReporter = nullptr;
};

}  // namespace korvan::test
