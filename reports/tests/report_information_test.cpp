/*
 * Exercises the description of a single report, whose contour types are laid out by output type:
 * columns for a table, an optional three-part vector followed by scalars for an image. The output
 * type has to be set first, then the vector flag, then the types, because accessors that do not
 * fit the current layout throw. Most tests build their report through one helper that keeps this
 * order, then compare the resulting type array. The last tests cover search and ownership in the
 * lists and the text of shortcuts.
 */
#include "reports/report_information.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;

// Fills the given report through its public setters and returns that same object. For an image
// with a vector the first three types go to the vector and later ones to the scalars; types given
// for an output type other than image or table are ignored.
TReportInformation& MakeReport(TReportInformation& report, TReportOutputType type,
                               std::initializer_list<TContourType> types, bool vector = false) {
  report.SetOutputType(type);
  // Must come before the contours, since SetVectorContour throws on an image without a vector. The
  // check on otImage is needed because the setter throws for other output types.
  if (type == otImage) report.SetHasVector(vector);
  int i = 0;
  for (TContourType t : types) {
    if (type == otImage && vector && i < 3) {
      // The vector can only be written whole, so one component is changed in a copy and written
      // back, which keeps the components set in earlier rounds.
      TContourVectorType v = report.VectorContour();
      v[static_cast<std::size_t>(i)] = t;
      report.SetVectorContour(v);
    } else if (type == otImage) {
      // Scalars have their own index from 0, so after a vector the fourth type, i = 3, becomes
      // scalar 0.
      report.SetScalarContour(vector ? i - 3 : i, t);
    } else if (type == otTable) {
      report.SetContourType(i, t);
    }
    ++i;
  }
  return report;
}

// One call that does not suit the report's output type, with the exact text it must raise.
struct TMisuseCase {
  const char* Operation;
  TReportOutputType OutputType;
  bool Vector;
  std::function<void(TReportInformation&)> Call;
  const char* Message;
};

TEST(ReportInformation, MisusedAccessorsRaiseTheirMessageAndChangeNothing) {
  const TMisuseCase cases[] = {
      {"ContourCount read", otImage, false, [](TReportInformation& r) { (void)r.ContourCount(); },
       "Information is only available for tables."},
      {"GetContourType", otNameValuePair, false, [](TReportInformation& r) { (void)r.GetContourType(0); },
       "Information is only available for tables."},
      {"ContourCount write", otImage, false, [](TReportInformation& r) { r.SetContourCount(2); },
       "Information is only applicable to tables."},
      {"SetContourType", otNone, false, [](TReportInformation& r) { r.SetContourType(0, ctUx); },
       "Information is only applicable to tables."},
      {"HasVector read", otTable, false, [](TReportInformation& r) { (void)r.HasVector(); },
       "Information is only available for images."},
      {"HasScalar", otTable, false, [](TReportInformation& r) { (void)r.HasScalar(); },
       "Information is only available for images."},
      {"ScalarCount", otTable, false, [](TReportInformation& r) { (void)r.ScalarCount(); },
       "Information is only available for images."},
      {"GetScalarContour", otTable, false, [](TReportInformation& r) { (void)r.GetScalarContour(0); },
       "Information is only available for images."},
      {"VectorContour read", otTable, false, [](TReportInformation& r) { (void)r.VectorContour(); },
       "Information is only available for images."},
      {"VectorContour read without vector", otImage, false, [](TReportInformation& r) { (void)r.VectorContour(); },
       "No vector data available for this image."},
      {"HasVector write", otTable, false, [](TReportInformation& r) { r.SetHasVector(true); },
       "Information is only applicable to images."},
      {"SetScalarContour", otTable, false, [](TReportInformation& r) { r.SetScalarContour(0, ctUx); },
       "Information is only applicable to images."},
      {"VectorContour write", otTable, false,
       [](TReportInformation& r) {
         r.SetVectorContour({ctUx, ctUy, ctUz});
       },
       "Information is only applicable to images."},
      {"VectorContour write without vector", otImage, false,
       [](TReportInformation& r) {
         r.SetVectorContour({ctUx, ctUy, ctUz});
       },
       "Vector data cannot be applied to this image."},
  };
  // Each case gets a fresh report. Tables and images start with ctUtot, so a refused call that
  // still wrote something would show up in the comparison.
  for (const TMisuseCase& c : cases) {
    TReportInformation report;
    MakeReport(report, c.OutputType, {ctUtot});
    // A copy rather than a reference, otherwise a change made by the call would alter the expected
    // value too.
    const TContourTypeArray before = report.GetContourTypes();
    try {
      c.Call(report);
      ADD_FAILURE() << c.Operation << " did not raise";
    } catch (const EReportException& error) {
      EXPECT_STREQ(error.what(), c.Message) << c.Operation;
    }
    EXPECT_EQ(report.GetContourTypes(), before) << c.Operation;
  }
}

TEST(ReportInformation, NewReportHasTheUsualValues) {
  TReportInformation report;
  EXPECT_EQ(report.ID(), 0);
  EXPECT_EQ(report.OutputType(), otNone);
  EXPECT_EQ(report.ReportCategory(), nullptr);
  EXPECT_EQ(report.AlternativeReportInformation(), nullptr);
  EXPECT_EQ(report.DefaultNSPMPType(), nspmpNode);
  EXPECT_EQ(report.ScaleGroup(), sgUndefined);
  EXPECT_TRUE(report.GetContourTypes().empty());
  EXPECT_EQ(report.GetMainContourType(), ctNone);
  EXPECT_FALSE(report.IsStepDependent());
  TReportCategory category;
  EXPECT_TRUE(category.IsChildMenuSpawner());
  EXPECT_FALSE(category.IsMainMenuItem());
}

// An image answers with its first scalar, or with the first vector component if it has no scalar;
// a table answers with its first column and a name-value list with ctNone. So Ux, Uy, Uz, Utot,
// UtotMin gives ctUtot, and the bare vector gives ctUx.
TEST(ReportInformation, MainContourTypeFollowsTheLayout) {
  struct TCase {
    TReportOutputType Type;
    bool Vector;
    std::initializer_list<TContourType> Types;
    TContourType Main;
    int Scalars;  // -1: not an image
  };
  const TCase cases[] = {
      {otImage, true, {ctUx, ctUy, ctUz}, ctUx, 0}, {otImage, true, {ctUx, ctUy, ctUz, ctUtot, ctUtotMin}, ctUtot, 2},
      {otImage, false, {ctUtot, ctUx}, ctUtot, 2},  {otTable, false, {ctX, ctY, ctZ, ctUx}, ctX, -1},
      {otNameValuePair, false, {}, ctNone, -1},
  };
  for (const TCase& c : cases) {
    TReportInformation report;
    MakeReport(report, c.Type, c.Types, c.Vector);
    EXPECT_EQ(report.GetMainContourType(), c.Main);
    // ScalarCount throws for anything but an image, so rows marked -1 must not reach it.
    if (c.Scalars >= 0) {
      EXPECT_EQ(report.ScalarCount(), c.Scalars);
    }
  }
  TReportInformation vectorWithScalars;
  MakeReport(vectorWithScalars, otImage, {ctUx, ctUy, ctUz, ctUtot, ctUtotMin}, true);
  EXPECT_EQ(vectorWithScalars.GetScalarContour(1), ctUtotMin);
}

// Turning the vector on puts three ctNone places in front of the scalars, and turning it off
// removes them again: two types become five, then two.
TEST(ReportInformation, SwitchingTheVectorOnAndOffRestoresTheScalars) {
  TReportInformation report;
  MakeReport(report, otImage, {ctUtot, ctUx});
  report.SetHasVector(true);
  EXPECT_EQ(report.GetContourTypes(), (TContourTypeArray{ctNone, ctNone, ctNone, ctUtot, ctUx}));
  report.SetHasVector(false);
  EXPECT_EQ(report.GetContourTypes(), (TContourTypeArray{ctUtot, ctUx}));
}

TEST(ReportInformation, TableColumnsGrowAndShrink) {
  TReportInformation report;
  report.SetOutputType(otTable);
  report.SetContourCount(5);
  // Growing fills the new columns with ctNone.
  EXPECT_EQ(report.GetContourTypes(), TContourTypeArray(5, ctNone));
  report.SetContourCount(2);
  EXPECT_EQ(report.ContourCount(), 2);
  EXPECT_EQ(report.GetContourType(3), ctNone);  // a read beyond the end extends
  // Index 3 needs four columns, so the count went from 2 to 4: reading a table column can change
  // the report.
  EXPECT_EQ(report.ContourCount(), 4);
  report.SetOutputType(otTable);
  EXPECT_EQ(report.ContourCount(), 4);  // an equal type keeps the columns
  // A real change of type empties the contour types, so a report's type has to be settled before
  // its types are filled in.
  report.SetOutputType(otImage);
  EXPECT_TRUE(report.GetContourTypes().empty());
}

// The output type stays the same, so the flags alone decide here. Setting them replaces the
// earlier set: after {27, 45} nothing of {85} is left.
TEST(ReportInformation, PlasticPointsFollowTheEnabledFlags) {
  TReportInformation report;
  report.SetOutputType(otNameValuePair);
  EXPECT_FALSE(report.HasPlasticPoints());
  report.SetEnabledGeometryFlags({85});
  EXPECT_TRUE(report.HasPlasticPoints());
  report.SetEnabledGeometryFlags({27, 45});
  EXPECT_FALSE(report.HasPlasticPoints());
}

// The caption follows the text after a blank, stands alone when the text is empty, and is not
// repeated when the text already equals it.
TEST(ReportInformation, TextsWithUnitsAppendTheCaptionOfTheMainQuantity) {
  // The captions are read straight after this call. The assertion below stops the test if the
  // caption of ctUtot is empty, as the expected texts would then prove nothing.
  InitializeDataModelTexts();
  const std::string utot = ContourTypeCaptions()[ctUtot];
  const std::string plastic = ContourTypeCaptions()[ctPlasticPoint];
  ASSERT_FALSE(utot.empty());
  struct TCase {
    TReportOutputType Type;
    TContourType Main;
    const char* Description;
    const char* MenuText;
    std::string DescriptionWithUnits;
    std::string MenuTextWithUnits;
  };
  // In the first row an empty menu text yields the bare caption, not the description. For
  // ctPlasticPoint the menu text "Points" is replaced rather than extended, and a table's texts
  // stay as they are. The c_str() pointers remain valid because utot is constant and outlives the
  // array.
  const TCase cases[] = {
      {otImage, ctUtot, "Total displacements", "", "Total displacements " + utot, utot},
      {otImage, ctUtot, "", "Total", utot, "Total " + utot},
      {otImage, ctUtot, utot.c_str(), utot.c_str(), utot, utot},
      {otImage, ctPlasticPoint, "Plastic points", "Points", "Plastic points", "Plastic points"},
      {otTable, ctUtot, "Table", "Table", "Table", "Table"},
  };
  for (const TCase& c : cases) {
    TReportInformation report;
    MakeReport(report, c.Type, {c.Main});
    report.SetDescription(c.Description);
    report.SetMenuText(c.MenuText);
    EXPECT_EQ(report.DescriptionWithUnits(), c.DescriptionWithUnits) << c.Description;
    EXPECT_EQ(report.MenuTextWithUnits(), c.MenuTextWithUnits) << c.MenuText;
  }
  // The main type of a bare vector is ctUx, yet without a scalar no caption is added.
  TReportInformation vectorOnly;
  MakeReport(vectorOnly, otImage, {ctUx, ctUy, ctUz}, true);
  vectorOnly.SetDescription("Mesh");
  EXPECT_EQ(vectorOnly.DescriptionWithUnits(), "Mesh");
}

TEST(ReportInformation, AssignCopiesEveryFieldAndIsEqualComparesIds) {
  TReportCategory category;
  TReportInformation alternative;
  TReportInformation source;
  MakeReport(source, otImage, {ctUx, ctUy, ctUz, ctUtot}, true);
  source.SetID(41);
  source.SetReportCategory(&category);
  source.SetAlternativeReportInformation(&alternative);
  source.SetDescription("d");
  source.SetShortcut(CtrlKey('2'));
  source.SetDisabledViewFlags({vfModelContour});
  source.SetEnabledGeometryFlags({40, 92});
  source.SetProjectTypeSet({pt2DKindA});
  TDisplayReportInformation copy;
  copy.Assign(source);
  EXPECT_EQ(copy.GetContourTypes(), source.GetContourTypes());
  EXPECT_TRUE(copy.HasVector());
  // The copy points to the same category and alternative instead of duplicating them, so both must
  // outlive it; here they do, being declared first.
  EXPECT_EQ(copy.ReportCategory(), &category);
  EXPECT_EQ(copy.AlternativeReportInformation(), &alternative);
  EXPECT_EQ(copy.Shortcut(), source.Shortcut());
  EXPECT_EQ(copy.DisabledViewFlags(), source.DisabledViewFlags());
  EXPECT_EQ(copy.EnabledGeometryFlags(), source.EnabledGeometryFlags());
  EXPECT_EQ(copy.ProjectTypeSet(), source.ProjectTypeSet());
  copy.SetDescription("other");
  // Only the ID counts: a different description leaves the two equal, while 42 against 41 does
  // not.
  EXPECT_TRUE(copy.IsEqual(source));
  copy.SetID(42);
  EXPECT_FALSE(copy.IsEqual(source));
}

// The IDs 5, 7, 7 stand at 0, 1, 2, so the search for 7 stops at 1. An unknown ID gives -1, which
// callers must test before using it as an index.
TEST(ReportInformationList, IndexOfIdFindsTheFirst) {
  TReportInformationList list;
  for (int id : {5, 7, 7}) {
    auto report = std::make_unique<TReportInformation>();
    report->SetID(id);
    list.Add(std::move(report));
  }
  EXPECT_EQ(list.IndexOfID(7), 1);
  EXPECT_EQ(list.IndexOfID(8), -1);
}

TEST(ReportCategoryList, ReplacingAndDeletingFreeOwnedCategories) {
  TReportCategoryList list;
  list.Add(std::make_unique<TReportCategory>());
  list.Add(std::make_unique<TReportCategory>());
  // A list owns its items by default, so it also takes over this raw pointer and the caller must
  // not delete it.
  list.SetItems(0, new TReportCategory);  // the old one is freed (the sanitizer would see a leak)
  list.Delete(1);
  EXPECT_EQ(list.Count(), 1);
  // One item is left, so index 3 must throw instead of returning a null pointer.
  EXPECT_THROW(list.GetItems(3), runtime::EIndexOutOfBounds);
  TReportCategory kept;
  TReportCategoryList borrowed;
  // Needed before Clear, because kept lives on the stack and an owning list would delete it.
  borrowed.SetOwnsObjects(false);
  borrowed.Add(&kept);
  borrowed.Clear();
  EXPECT_EQ(borrowed.Count(), 0);
}

// Modifiers and key code share one integer. The text puts Shift before Ctrl, key code 0x71 reads
// as F2, and zero gives an empty text.
TEST(ShortCut, TextNamesModifiersAndKey) {
  EXPECT_EQ(ShortCutToText(CtrlKey('3')), "Ctrl+3");
  EXPECT_EQ(ShortCutToText(kScShift | kScCtrl | 0x71), "Shift+Ctrl+F2");
  EXPECT_EQ(ShortCutToText(0), "");
}

}  // namespace
}  // namespace vrk::reports
