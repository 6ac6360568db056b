// The base of the view tools.
#include <gtest/gtest.h>

#include "plot/manipulator_base.h"

namespace vrk::plot {
namespace {

// Supplies the image index and hint, and forwards to DoFinished and DoUpdate so that a test can
// fire these events itself.
class TTestTool : public TManipulatorBase {
 public:
  int GetImageIndex() const override { return 7; }
  std::string GetHintDescription() const override { return "Test tool"; }
  void Finish(void* data) { DoFinished(data); }
  void Update() { DoUpdate(); }
};

TEST(ManipulatorBase, CreatedEnabledAndInactive) {
  TTestTool tool;
  EXPECT_TRUE(tool.Enabled());
  EXPECT_FALSE(tool.IsActive());
  EXPECT_EQ(tool.ImageIndex(), 7);
  EXPECT_EQ(tool.HintDescription(), "Test tool");
  tool.Activate();  // no OnActivate: only the state changes
  EXPECT_TRUE(tool.IsActive());
  // Disabling a tool does not deactivate it; the two states are independent.
  tool.SetEnabled(false);
  EXPECT_TRUE(tool.IsActive());
}

TEST(ManipulatorBase, Events) {
  TTestTool tool;
  int activated = 0, cameraChanged = 0;
  TManipulatorBase* sender = nullptr;
  tool.SetOnActivate([&](TManipulatorBase& s) {
    ++activated;
    sender = &s;
  });
  tool.SetOnCameraChanged([&](TManipulatorBase&) { ++cameraChanged; });
  tool.Activate();
  tool.DeActivate();
  // The repeated call checks that deactivating an inactive tool is harmless and leaves the
  // activation count at 1.
  tool.DeActivate();
  tool.DoCameraChanged();
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(sender, &tool);
  EXPECT_FALSE(tool.IsActive());
  EXPECT_EQ(cameraChanged, 1);
  tool.Update();  // no OnUpdate: nothing happens
}

TEST(ManipulatorBase, ReplacingOnFinishedReleasesTheClosure) {
  TTestTool tool;
  int value = 0;
  auto first = std::make_shared<std::function<void(TManipulatorBase&, void*)>>(
      [&](TManipulatorBase&, void* data) { value = *static_cast<int*>(data); });
  // The weak pointer observes the closure without keeping it alive. Moving the shared pointer into
  // the tool gives up the test's own reference, so expired() tells whether the tool still holds
  // it.
  std::weak_ptr<std::function<void(TManipulatorBase&, void*)>> watch = first;
  tool.SetOnFinished(std::move(first));
  int picked = 42;
  tool.Finish(&picked);
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(watch.expired());
  // Replacing the handler must drop the last reference, and with it everything the old closure
  // captured.
  tool.SetOnFinished(std::make_shared<std::function<void(TManipulatorBase&, void*)>>([](TManipulatorBase&, void*) {}));
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace vrk::plot
