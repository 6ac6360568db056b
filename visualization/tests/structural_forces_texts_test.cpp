// The title, unit and description texts of structural-forces views.
#include "visualization/structural_forces_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "reports/report_registration.h"

namespace vrk::visualization {
namespace {

TEST(StructuralForcesTexts, ContourTitleFromTheFirstImageReportOfTheQuantity) {
  reports::TOutputReportInfoManager catalogue;
  // Builds a report with the quantity in scalar contour slot 0 and moves it into the catalogue.
  // The returned pointer is borrowed and is valid only as long as the catalogue keeps the report.
  const auto add = [&catalogue](int id, const char* description, reports::TReportOutputType type,
                                model::TContourType contourType) {
    auto report = std::make_unique<reports::TReportInformation>();
    report->SetID(id);
    report->SetDescription(description);
    report->SetOutputType(type);
    report->SetScalarContour(0, contourType);
    return catalogue.ReportInformationList().Add(std::move(report));
  };
  reports::TReportInformation* connectivity = add(278, "Connectivity plot", reports::otImage, model::ctCUtot);
  // Two image reports show the same quantity; the title must use the description of the one added
  // first.
  add(901, "Shear forces", reports::otImage, model::ctPlaneStructureQ13);
  add(902, "Other shear forces", reports::otImage, model::ctPlaneStructureQ13);
  // The expected title is the description, a space and the caption. Reading the caption from the
  // table keeps the test independent of its wording.
  const std::string& caption = model::ContourTypeCaptions()[model::ctPlaneStructureQ13];
  EXPECT_EQ(StructuralForcesContourTitle(catalogue, model::ctPlaneStructureQ13), "Shear forces " + caption);
  // A quantity without image report: the connectivity plot's description.
  reports::TReportInformation* const saved = reports::ReportConnectivityPlot;
  // This pointer is global, so it is put back below; otherwise it would still point into the local
  // catalogue after the test ends. No report here has ctLinearStructureM2, which forces the
  // fallback.
  reports::ReportConnectivityPlot = connectivity;
  EXPECT_EQ(StructuralForcesContourTitle(catalogue, model::ctLinearStructureM2),
            "Connectivity plot " + model::ContourTypeCaptions()[model::ctLinearStructureM2]);
  reports::ReportConnectivityPlot = saved;
}

TEST(StructuralForcesTexts, KindUnitAndDescription) {
  EXPECT_EQ(StructuralForcesKindText(true), "Structural forces in volume piles");
  EXPECT_EQ(StructuralForcesKindText(false), "Structural forces in volume plates");
  // The two lists fix the boundary: Q13 and Q23 count as point forces while Q12 does not, and of
  // the 2D quantities ct2DNx does while ct2DQ does not.
  for (model::TContourType pointForce : {model::ctPlaneStructureQ23, model::ctPlaneStructureQ13, model::ct2DNx})
    EXPECT_TRUE(IsStructuralForcesPointForce(pointForce)) << pointForce;
  for (model::TContourType other : {model::ctPlaneStructureQ12, model::ctLinearStructureN, model::ct2DQ})
    EXPECT_FALSE(IsStructuralForcesPointForce(other)) << other;
  EXPECT_EQ(StructuralForcesDescription("Calculation results", "Structural forces in volume piles",
                                        "Phase_1 [Phase_1], Step 4", "Shear forces Q13"),
            "Calculation results, Structural forces in volume piles, Phase_1 [Phase_1], Step 4, Shear forces Q13");
  // An empty phase text is left out together with its separator, so no doubled comma appears
  // between the kind and the contour title.
  EXPECT_EQ(StructuralForcesDescription("Preview", "Structural forces in volume plates", "", "Shear forces Q13"),
            "Preview, Structural forces in volume plates, Shear forces Q13");
}

}  // namespace
}  // namespace vrk::visualization
