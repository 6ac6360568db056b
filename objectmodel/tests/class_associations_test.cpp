/*
 * Tests the registries that map a class to the association or registered class serving it.
 * Candidates score a class, where 0 is an exact match, larger numbers are more distant and -1
 * means unsupported; the lowest score wins and the earlier registration breaks ties. One registry
 * owns its association objects, identifies them by C++ type and caches answers, so registration
 * has to clear that cache. The others work with pointers to association classes and with type
 * names.
 */
#include "objectmodel/class_associations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "objectmodel/class_registry.h"
#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "objectmodel/vrk_object.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TBeam;
using testing::TPlate;
using testing::TSteelBeam;

// Serves one class and its descendants with the inheritance distance.
class TServes : public TAssociation {
 public:
  // Keeps a reference, so the descriptor must outlive this object; the tests pass static class
  // descriptors.
  explicit TServes(const TClassDescriptor& served) : FServed(served) {}
  int GetSupportLevel(const TClassDescriptor* aClass) const override {
    // Counting calls lets a test tell a cached answer from a new scan. The counter is mutable
    // because scoring is const.
    ++calls;
    return InheritanceDistance(aClass, &FServed);
  }
  mutable int calls = 0;

 private:
  const TClassDescriptor& FServed;
};
// Adds no behaviour but has its own typeid. The registry accepts one object per C++ type, so two
// TServes objects could not be registered side by side.
class TServesBase : public TServes {
 public:
  using TServes::TServes;
};
class TServesDerived : public TServes {
 public:
  using TServes::TServes;
};
class TFixedScore : public TAssociation {
 public:
  explicit TFixedScore(int score) : FScore(score) {}
  int GetSupportLevel(const TClassDescriptor*) const override {
    ++calls;
    return FScore;
  }
  mutable int calls = 0;

 private:
  int FScore;
};
// A second type with the same behaviour, needed to register two equal scores in one registry.
class TFixedScore2 : public TFixedScore {
 public:
  using TFixedScore::TFixedScore;
};

TEST(InheritanceDistanceTest, StepsUpTheChain) {
  EXPECT_EQ(InheritanceDistance(&TSteelBeam::StaticClass(), &TSteelBeam::StaticClass()), 0);
  EXPECT_EQ(InheritanceDistance(&TSteelBeam::StaticClass(), &TBeam::StaticClass()), 1);
  EXPECT_EQ(InheritanceDistance(&TSteelBeam::StaticClass(), &TVrkObject::StaticClass()), 3);
  EXPECT_EQ(InheritanceDistance(&TBeam::StaticClass(), &TSteelBeam::StaticClass()), -1);
  // Unrelated classes and the reversed direction both give -1, so a caller cannot tell them apart
  // by the result.
  EXPECT_EQ(InheritanceDistance(&TPlate::StaticClass(), &TBeam::StaticClass()), -1);
  EXPECT_EQ(InheritanceDistance(nullptr, &TBeam::StaticClass()), -1);
  EXPECT_EQ(InheritanceDistance(&TSteelBeam::StaticClass(), nullptr), 3);  // the depth
}

TEST(ClassObjectAssociationsTest, BestScoreWinsAndAnswersAreCached) {
  TClassObjectAssociations registry;
  // The registry takes ownership below. The raw pointers are kept to compare identities and read
  // the counters, and are usable while the object stays registered.
  auto* base = new TServesBase(TBeam::StaticClass());
  auto* derived = new TServesDerived(TSteelBeam::StaticClass());
  registry.RegisterAssociation(std::unique_ptr<TAssociation>(base));
  registry.RegisterAssociation(std::unique_ptr<TAssociation>(derived));
  EXPECT_EQ(registry.GetAssociationForClass(&TSteelBeam::StaticClass()), derived);  // 0 beats 1
  EXPECT_EQ(registry.GetAssociationForClass(&TBeam::StaticClass()), base);
  EXPECT_EQ(registry.GetAssociationForClass(&TPlate::StaticClass()), nullptr);
  EXPECT_EQ(registry.GetAssociationForObject(nullptr), nullptr);
  // Taken after the first TPlate lookup. An unchanged count after the second one proves that the
  // nil answer came from the cache.
  const int calls = base->calls;
  EXPECT_EQ(registry.GetAssociationForClass(&TPlate::StaticClass()), nullptr);  // nil is cached too
  EXPECT_EQ(base->calls, calls);
  // A new registration clears the cache: the unrelated class now finds it.
  auto* any = new TServes(TVrkObject::StaticClass());
  registry.RegisterAssociation(std::unique_ptr<TAssociation>(any));
  EXPECT_EQ(registry.GetAssociationForClass(&TPlate::StaticClass()), any);
  try {
    // Rejected for its type although it serves another class, TPlate instead of TBeam: the key is
    // the typeid, not the class served.
    registry.RegisterAssociation(std::make_unique<TServesBase>(TPlate::StaticClass()));
    FAIL();
  } catch (const EVrkException& error) {
    // The class by its own name, without namespaces or mangling.
    EXPECT_STREQ(error.what(), "An association object of type \"TServesBase\" has already been registered");
  }
  registry.UnregisterAssociationClass(typeid(TServesBase));
  // TBeam was answered by "base" before, so this also shows that unregistering drops the cached
  // answer. The general association, at distance 2, is now the best left.
  EXPECT_EQ(registry.GetAssociationForClass(&TBeam::StaticClass()), any);
}

TEST(ClassObjectAssociationsTest, EqualScoresKeepTheFirstAndStopAtZero) {
  TClassObjectAssociations registry;
  auto* first = new TFixedScore(0);
  auto* second = new TFixedScore2(0);
  registry.RegisterAssociation(std::unique_ptr<TAssociation>(first));
  registry.RegisterAssociation(std::unique_ptr<TAssociation>(second));
  // Both score 0, so the order of registration decides.
  EXPECT_EQ(registry.GetAssociationForClass(&TBeam::StaticClass()), first);
  EXPECT_EQ(second->calls, 0);  // the scan stopped at the exact match
}

TEST(ClassObjectAssociationsTest, LookupsFromThreadsWhileTheCacheIsCleared) {
  TClassObjectAssociations registry;
  registry.RegisterAssociation(std::make_unique<TServesBase>(TBeam::StaticClass()));
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // Alternates between two classes that the association supports, with distances 1 and 0, so
        // each lookup must succeed even if the cache was cleared a moment before.
        if (registry.GetAssociationForClass(i % 2 ? &TSteelBeam::StaticClass() : &TBeam::StaticClass())) ++found;
        if (registry.GetAssociationByClass(typeid(TServesBase)) != nullptr) ++found;
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 2000; ++i) registry.Associations().ClearCache();
  });
  // Joining has to come before the total is read, and before the registry and counter captured by
  // reference go out of scope.
  for (auto& thread : threads) thread.join();
  // Four threads make 2000 rounds of two successful lookups, 16000 in total. A single nil answer
  // would lower the count.
  EXPECT_EQ(found.load(), 4 * 2000 * 2);
}

// Gives each instance its own fixed score and reported name, so several can be registered without
// defining more types.
class TScoreClass : public TOOARClass<>::TAssociationClass {
 public:
  TScoreClass(int score, std::string name) : FScore(score), FName(std::move(name)) {}
  int GetSupportLevel(const TClassDescriptor*) const override { return FScore; }
  std::string ClassName() const override { return FName; }

 private:
  int FScore;
  std::string FName;
};

TEST(OOARClassTest, BestIndexAndChangeEvents) {
  TOOARClass<> registry;
  std::vector<const TOOARClass<>::TAssociationClass*> changes;
  registry.SetOnAssociationClassesChanged([&](const TOOARClass<>::TAssociationClass* c) { changes.push_back(c); });
  TScoreClass a(2, "TA"), b(1, "TB"), c(1, "TC"), none(-1, "TNone");
  for (auto* item : {&a, &b, &c}) registry.RegisterAssociationClass(item);
  // The scores are 2, 1, 1 at indices 0 to 2. The lowest is 1, and its first holder sits at index
  // 1.
  EXPECT_EQ(registry.GetBestIndex(&TBeam::StaticClass()), 1);
  EXPECT_EQ(registry.GetAssociationClassFor(&TBeam::StaticClass()), &b);
  try {
    registry.RegisterAssociationClass(&a);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Cannot register the same Association class twice: TA");
  }
  registry.UnregisterAssociationClass(&none);  // not registered: the event runs all the same
  // Three successful registrations and the unregistration make four events; the rejected duplicate
  // adds none.
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes.back(), &none);
  TOOARClass<> empty;
  EXPECT_FALSE(empty.HasAssociationClassFor(&TBeam::StaticClass()));
}

TEST(ClassRegistryTest, TypeNamesCaseInsensitiveWithCompatibility) {
  TTypeNameToClassRegistry& registry = TVrkObjectClassRegistry();
  // This class is found without being registered here, and the upper-case spelling shows that
  // lookup ignores case.
  EXPECT_EQ(registry.GetClassByTypeName("VRKOBJECTLIST"), &TVrkObjectList::StaticClass());
  registry.RegisterClass(TBeam::StaticClass());
  registry.RegisterClass(TSteelBeam::StaticClass());
  EXPECT_THROW(registry.RegisterClass(TBeam::StaticClass()), EVrkException);
  EXPECT_EQ(registry.GetClassByTypeName("oldbeam"), nullptr);
  // Maps a former type name to a current one. The same lookup that gave nil above now reaches
  // TBeam, again regardless of case.
  TVrkClassTypeNameCompatibilityRegistry::RegisterCompatibility("OldBeam", "Beam");
  EXPECT_EQ(registry.GetClassByTypeName("oldbeam"), &TBeam::StaticClass());
  std::vector<std::string> visited;
  registry.EnumClasses(&TBeam::StaticClass(), [&](const TClassDescriptor& c) { visited.push_back(c.ClassName()); });
  // The enumeration covers the given class and its descendants, ancestor first here.
  EXPECT_EQ(visited, (std::vector<std::string>{"TBeam", "TSteelBeam"}));
  visited.clear();
  registry.EnumClasses(&TVrkObjectList::StaticClass(),
                       [&](const TClassDescriptor& c) { visited.push_back(c.ClassName()); });
  EXPECT_EQ(std::count(visited.begin(), visited.end(), "TVrkObject"), 0);
  EXPECT_EQ(std::count(visited.begin(), visited.end(), "TVrkObjectList"), 1);
  // The registry is shared by the whole process, so the test classes are removed again;
  // registering TBeam elsewhere would otherwise raise the duplicate error.
  registry.UnregisterClass(TBeam::StaticClass());
  registry.UnregisterClass(TSteelBeam::StaticClass());
  TTypeNameToClassRegistry strict(
      TTypeNameToClassRegistry::TPolicy{[](const TClassDescriptor&) { return std::string("1bad"); },
                                        [](const std::string& n) { return IsValidObjectName(n); }, nullptr});
  try {
    // The policy supplies both the name and its check. It names every class "1bad", which the
    // check rejects, so registration raises an error quoting that name.
    strict.RegisterClass(TBeam::StaticClass());
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Invalid registration name \"1bad\"");
  }
}

}  // namespace
}  // namespace vrk::objectmodel
