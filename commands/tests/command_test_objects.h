#pragma once
// The fixture of the command-language tests: registers the commands of the
// exercise objects (commands/fuzz/command_objects.h) and makes a fresh
// world of them with its interpreter for each test; removes everything
// again afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/fuzz/command_objects.h"

namespace vrk::commands::testing {

class CommandLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestCommands();
    FWorld = std::make_unique<TCommandWorld>();
  }
  void TearDown() override {
    FWorld.reset();
    UnregisterTestCommands();
  }

  objectmodel::TVrkObjectManager& Manager() { return *FWorld->Manager; }
  TVrkInterpreter& Interpreter() { return *FWorld->Interpreter; }
  TTestPlot& Plot1() { return *FWorld->Plot1; }
  TTestPlot& Plot2() { return *FWorld->Plot2; }
  TTestCriteriaList& CriteriaList() { return *FWorld->CriteriaList; }
  TTestLineList& LineList() { return *FWorld->LineList; }
  std::string StateText() const { return FWorld->StateText(); }

  std::unique_ptr<TCommandWorld> FWorld;
};

}  // namespace vrk::commands::testing
