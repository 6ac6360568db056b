// The visibility record of a view and its XML form.
#include <gtest/gtest.h>

#include <sstream>

#include "plot/visibility_manager.h"

namespace vrk::plot {
namespace {

// A small entity tree: the root "Model" with the groups "Soil" (clusters
// "Soil_1", "Soil_2") and "Plates" (plate "Plate_1"). Group states derive
// from their leaves as the entity state manager derives them; every
// bracket closed with notification raises one event when something changed.
class TFakeStates : public IVisibilityStates {
 public:
  // Visible counts only for leaves: GetTriState works a group's state out from its children and
  // ignores the group's own flag.
  struct TEntity {
    std::string Name;
    int Parent;  // -1 for the root
    bool Visible = true;
  };
  TFakeStates() {
    // Parent is an index into this list, so order matters: Model 0, Soil 1, Soil_1 2, Soil_2 3,
    // Plates 4, Plate_1 5. The tests below also address leaves by the literal indices 2, 3 and 5.
    FEntities = {{"Model", -1}, {"Soil", 0}, {"Soil_1", 1}, {"Soil_2", 1}, {"Plates", 0}, {"Plate_1", 4}};
  }
  int EntityCount() const override { return static_cast<int>(FEntities.size()); }
  std::string EntityName(int e) const override { return FEntities[static_cast<std::size_t>(e)].Name; }
  // A leaf is an entity that no other names as its parent, so a group without children would count
  // as one.
  bool EntityIsLeaf(int e) const override {
    for (const TEntity& x : FEntities)
      if (x.Parent == e) return false;
    return true;
  }
  // Recurses down to the leaves. With Soil_2 hidden and the rest visible, Soil has any = true and
  // all = false, hence sMixed; Plates is sTrue, and Model is sMixed because one of its children
  // is.
  TTriState GetTriState(int e) const override {
    if (EntityIsLeaf(e)) return FEntities[static_cast<std::size_t>(e)].Visible ? TTriState::sTrue : TTriState::sFalse;
    bool any = false, all = true;
    for (int c = 0; c < EntityCount(); ++c) {
      if (FEntities[static_cast<std::size_t>(c)].Parent != e) continue;
      const TTriState s = GetTriState(c);
      // A mixed child counts towards "any" but not towards "all", so mixed carries up to the root.
      any = any || s != TTriState::sFalse;
      all = all && s == TTriState::sTrue;
    }
    return all ? TTriState::sTrue : any ? TTriState::sMixed : TTriState::sFalse;
  }
  // Sets this entity's own flag without passing it on to children. FChanged is sticky: hiding and
  // showing a leaf again inside one bracket still counts as a change. Outside a bracket the event
  // is raised at once.
  void SetVisibility(int e, bool visible) override {
    FChanged = FChanged || FEntities[static_cast<std::size_t>(e)].Visible != visible;
    FEntities[static_cast<std::size_t>(e)].Visible = visible;
    if (FDepth == 0) Notify(true);
  }
  void BeginUpdate() override { ++FDepth; }
  // Only the outermost bracket notifies; the "notify" argument of an inner one has no effect.
  void EndUpdate(bool notify) override {
    if (--FDepth == 0) Notify(notify);
  }
  std::unique_ptr<IVisibilityStates> Clone() const override {
    auto copy = std::make_unique<TFakeStates>();
    // Only the entities are copied; the clone starts with no open bracket, no pending change and
    // no events.
    copy->FEntities = FEntities;
    return copy;
  }
  void Notify(bool notify) {
    if (notify && FChanged) ++FEvents;
    // Cleared even when notification is off, so a silent change can't raise an event at the next
    // bracket.
    FChanged = false;
  }
  int Find(const std::string& name) const {
    for (int i = 0; i < EntityCount(); ++i)
      if (EntityName(i) == name) return i;
    // The tests use the result directly as an index, so the names they look up must exist in the
    // tree.
    return -1;
  }
  std::vector<TEntity> FEntities;
  int FDepth = 0;
  bool FChanged = false;
  int FEvents = 0;
};

// The cast holds because every manager in these tests is built on a TFakeStates; the manager keeps
// ownership.
TFakeStates& Fake(TVisibilityManager& m) { return static_cast<TFakeStates&>(m.States()); }

std::string Save(const TVisibilityManager& manager) {
  pugi::xml_document doc;
  manager.SaveToXML(doc.append_child("View"));
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, so tests can search for exact elements and
  // compare whole strings.
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

TEST(VisibilityManager, HiddenClusterIsRestoredWithoutEvent) {
  TVisibilityManager saved(std::make_unique<TFakeStates>());
  Fake(saved).SetVisibility(Fake(saved).Find("Soil_2"), false);
  const std::string xml = Save(saved);
  // Groups are written too, here with 1 for mixed, although loading takes nothing from group
  // entries.
  EXPECT_NE(xml.find("<Entity uid=\"Soil\" state=\"1\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Entity uid=\"Soil_2\" state=\"0\"/>"), std::string::npos) << xml;

  TVisibilityManager loaded(std::make_unique<TFakeStates>());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  loaded.LoadFromXML(doc.document_element());
  TFakeStates& states = Fake(loaded);
  EXPECT_EQ(states.GetTriState(states.Find("Soil_2")), TTriState::sFalse);
  EXPECT_EQ(states.GetTriState(states.Find("Soil_1")), TTriState::sTrue);
  EXPECT_EQ(states.GetTriState(states.Find("Soil")), TTriState::sMixed);
  EXPECT_EQ(states.GetTriState(states.Find("Plate_1")), TTriState::sTrue);
  // Loading did hide Soil_2, so a count of 0 shows that the change was made without notification.
  EXPECT_EQ(states.FEvents, 0);
  EXPECT_EQ(Save(loaded), xml);
}

TEST(VisibilityManager, LoadingRules) {
  struct TCase {
    const char* Name;
    const char* Xml;
    // Expected visibility after loading of the entities at indices 2, 3 and 5.
    bool Soil1, Soil2, Plate1;
  };
  const TCase cases[] = {
      {"mixed state names a leaf: visible",
       "<V><VisibilityManager><Entity uid=\"Soil_1\" state=\"1\"/></VisibilityManager></V>", true, false, false},
      {"no state attribute hides",
       "<V><VisibilityManager><Entity uid=\"Soil_1\" state=\"2\"/><Entity uid=\"Soil_2\"/></VisibilityManager></V>",
       true, false, false},
      {"group entries are ignored",
       "<V><VisibilityManager><Entity uid=\"Soil\" state=\"2\"/><Entity uid=\"Model\" "
       "state=\"2\"/></VisibilityManager></V>",
       false, false, false},
      {"unknown names and any child name",
       "<V><VisibilityManager><Thing uid=\"Plate_1\" state=\"2\"/><Entity uid=\"Nope\" "
       "state=\"2\"/></VisibilityManager></V>",
       false, false, true},
      {"not a number reads as 0", "<V><VisibilityManager><Entity uid=\"Plate_1\" state=\"x\"/></VisibilityManager></V>",
       false, false, false},
      {"found at any depth",
       "<V><Deep><VisibilityManager><Entity uid=\"Soil_2\" state=\"2\"/></VisibilityManager></Deep></V>", false, true,
       false},
  };
  for (const TCase& c : cases) {
    TVisibilityManager manager(std::make_unique<TFakeStates>());
    TFakeStates& s = Fake(manager);
    // Written straight to the flags, bypassing SetVisibility, so that neither an event nor a
    // pending change exists before the load. With everything hidden, a leaf that ends up visible
    // was shown by the load.
    for (auto& e : s.FEntities) e.Visible = false;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.Xml)) << c.Name;
    manager.LoadFromXML(doc.document_element());
    EXPECT_EQ(s.FEntities[2].Visible, c.Soil1) << c.Name;
    EXPECT_EQ(s.FEntities[3].Visible, c.Soil2) << c.Name;
    EXPECT_EQ(s.FEntities[5].Visible, c.Plate1) << c.Name;
    EXPECT_EQ(s.FEvents, 0) << c.Name;
  }
}

TEST(VisibilityManager, WithoutElementNothingChanges) {
  TVisibilityManager manager(std::make_unique<TFakeStates>());
  Fake(manager).SetVisibility(2, false);
  // The SetVisibility above ran outside a bracket and already raised one event, so the count is
  // compared with this value and not with 0.
  const int events = Fake(manager).FEvents;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<V><Other/></V>"));
  manager.LoadFromXML(doc.document_element());
  EXPECT_FALSE(Fake(manager).FEntities[2].Visible);
  EXPECT_TRUE(Fake(manager).FEntities[3].Visible);
  EXPECT_EQ(Fake(manager).FEvents, events);
}

TEST(VisibilityManager, CloneCopiesTheStates) {
  TVisibilityManager manager(std::make_unique<TFakeStates>());
  Fake(manager).SetVisibility(5, false);
  const auto clone = manager.Clone();
  EXPECT_EQ(clone->States().GetTriState(5), TTriState::sFalse);
  // Changing the source after cloning shows that the two managers share no state.
  Fake(manager).SetVisibility(5, true);
  EXPECT_EQ(clone->States().GetTriState(5), TTriState::sFalse);
}

}  // namespace
}  // namespace vrk::plot
