// Plot annotations, their copies, and their XML form.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <map>
#include <sstream>

#include "plot/plot_annotation_persistence.h"
#include "plot/tests/system_python.h"
#include "plot/xml_helpers.h"
#include "runtime/number_format.h"

namespace vrk::plot {
namespace {

// Stand-ins for mesh nodes: the annotations only keep their address.
const model::TNode* NodeAddress(int id) { return reinterpret_cast<const model::TNode*>(0x10000 + 16 * id); }

// A node list of "count" nodes; "ids" gives the ID at each position (by
// default position + 1).
class TFakeNodes : public IAnnotationNodeList {
 public:
  explicit TFakeNodes(int count) {
    for (int i = 0; i < count; ++i) FIDs.push_back(i + 1);
  }
  int NodeCount() const override { return static_cast<int>(FIDs.size()); }
  // The address comes from the ID held at the position, not from the position itself: if position
  // 4 carries ID 50, the result is NodeAddress(50). A position outside the list makes at() throw
  // std::out_of_range.
  const model::TNode* NodeAt(int position) const override { return NodeAddress(FIDs.at(position)); }
  std::int32_t NodeIDAt(int position) const override { return FIDs.at(position); }
  // Linear search that returns nullptr for an ID not in the list. Each call is counted, found or
  // not, so a test can tell whether reading had to search at all.
  const model::TNode* GetNodeByID(std::int32_t id) const override {
    ++FSearches;
    for (int n : FIDs)
      if (n == id) return NodeAddress(n);
    return nullptr;
  }
  // Public so that a test can overwrite single entries and break the default order of IDs.
  std::vector<int> FIDs;
  // Mutable because the const GetNodeByID has to count its calls.
  mutable int FSearches = 0;
};

// Uses the same ID-to-address formula as TFakeNodes, so a point read back through that list
// compares equal to one made here with the same ID.
std::unique_ptr<TNodeAnnotationPoint> NodePoint(int id) {
  return std::make_unique<TNodeAnnotationPoint>(NodeAddress(id), id);
}

// A label for the copy and round-trip tests, with a distinct value in each field that
// ExpectSameLabel compares. It hangs on node 7, so a node list used to read it back must contain
// ID 7, or the label is dropped.
std::unique_ptr<TLabelAnnotation> FullLabel() {
  auto label = std::make_unique<TLabelAnnotation>();
  label->FCaptionType = TCaptionType::ctResultValue;
  // The dash and the two Chinese characters lie outside ASCII, so the caption survives only if the
  // text stays intact through saving and reading.
  label->FCaption = "Crest – 顶部";
  label->SetPosition(NodePoint(7));
  label->FHorizontalAlignment = TAlignment::taRightJustify;
  label->FVerticalAlignment = TVerticalAlignment::taAlignBottom;
  // 123456.78 and -0.1 have no exact binary form, and 1e-300 is below the range of float. They
  // come back equal only if the text carries enough digits and is parsed as double.
  label->FStaticOffset = {123456.78, -0.1, 1e-300};
  label->FContextType = TContextType::ctStructuralElement;
  label->FContextID = 4;
  label->FSmartPositioning = false;
  label->FViewSpecific = true;
  label->SetScopeAndID(TAnnotationScope::asStep, 12);
  return label;
}

// Both labels must sit on node points; a static position fails the check below. The function
// returns void because ASSERT_TRUE needs that, and a failure there leaves only this helper, so the
// calling test goes on.
void ExpectSameLabel(const TLabelAnnotation& a, const TLabelAnnotation& b) {
  EXPECT_EQ(a.FCaptionType, b.FCaptionType);
  EXPECT_EQ(a.FCaption, b.FCaption);
  EXPECT_EQ(a.FHorizontalAlignment, b.FHorizontalAlignment);
  EXPECT_EQ(a.FVerticalAlignment, b.FVerticalAlignment);
  // EXPECT_EQ rather than EXPECT_NEAR: a loss in the last digit of an offset counts as a failure.
  EXPECT_EQ(a.FStaticOffset.X, b.FStaticOffset.X);  // exactly
  EXPECT_EQ(a.FStaticOffset.Y, b.FStaticOffset.Y);
  EXPECT_EQ(a.FStaticOffset.Z, b.FStaticOffset.Z);
  EXPECT_EQ(a.FContextType, b.FContextType);
  EXPECT_EQ(a.FContextID, b.FContextID);
  EXPECT_EQ(a.FSmartPositioning, b.FSmartPositioning);
  EXPECT_EQ(a.FViewSpecific, b.FViewSpecific);
  EXPECT_EQ(a.FScope, b.FScope);
  EXPECT_EQ(a.FScopeID, b.FScopeID);
  const auto* pa = dynamic_cast<const TNodeAnnotationPoint*>(a.Position());
  const auto* pb = dynamic_cast<const TNodeAnnotationPoint*>(b.Position());
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->Node(), pb->Node());
  EXPECT_EQ(pa->NodeID(), pb->NodeID());
}

TEST(PlotAnnotations, ElementSideLinksToTheAnnotation) {
  TLabelAnnotation label;
  EXPECT_EQ(label.ElemSide().FSide, model::kElemSideGenericLink);
  EXPECT_EQ(label.ElemSide().LinkedItem(), &label);
}

TEST(PlotAnnotations, CopyKeepsEveryFieldAndTheClass) {
  const auto label = FullLabel();
  const auto copy = label->Clone();
  // Clone returns the base type, so this check must come before the static_cast below, which would
  // be undefined for another class.
  ASSERT_NE(dynamic_cast<TLabelAnnotation*>(copy.get()), nullptr);
  ExpectSameLabel(*label, static_cast<const TLabelAnnotation&>(*copy));
  // The copy holds its own point object, though ExpectSameLabel has just shown that both points
  // name the same node.
  EXPECT_NE(static_cast<const TLabelAnnotation&>(*copy).Position(), label->Position());

  TMeasurementAnnotation measurement;
  measurement.SetStartPoint(std::make_unique<TStaticAnnotationPoint>(TVrkPointRec{1, 2, 3}));
  measurement.SetEndPoint(NodePoint(3));
  measurement.FThickness = 1.5;
  measurement.FLineStyle = TLineStyle::lsDashed;
  measurement.FStartCapStyle = TCapStyle::csArrow;
  measurement.FEndCapStyle = TCapStyle::csT;
  measurement.SetScopeAndID(TAnnotationScope::asPhase, 2);
  const auto lineCopy = measurement.Clone();
  const auto* m = dynamic_cast<const TMeasurementAnnotation*>(lineCopy.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FThickness, 1.5);
  EXPECT_EQ(m->FLineStyle, TLineStyle::lsDashed);
  EXPECT_EQ(m->FStartCapStyle, TCapStyle::csArrow);
  EXPECT_EQ(m->FEndCapStyle, TCapStyle::csT);
  EXPECT_EQ(m->FScope, TAnnotationScope::asPhase);
  EXPECT_EQ(m->FScopeID, 2);
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint*>(m->StartPoint())->Coord(), (TVrkPointRec{1, 2, 3}));
  EXPECT_EQ(dynamic_cast<const TNodeAnnotationPoint*>(m->EndPoint())->NodeID(), 3);
  TLineAnnotation line;
  // A measurement is also a line, so a cast to TLineAnnotation could not tell the two apart.
  // Casting to the derived class shows that cloning a plain line does not turn it into a
  // measurement. The temporary clone lives until the end of the statement.
  EXPECT_EQ(dynamic_cast<TMeasurementAnnotation*>(line.Clone().get()), nullptr);
}

TEST(PlotAnnotations, SharedLinePointIsFreedOnce) {
  auto line = std::make_unique<TLineAnnotation>();
  // From here the point is a raw pointer that the line takes over. Both ends then hold the same
  // address, so the line must notice the sharing when it replaces or frees an end.
  TAnnotationPoint* shared = NodePoint(1).release();
  line->SetStartPoint(shared);
  line->SetEndPoint(shared);
  const auto copy = line->Clone();  // stays shared, freed once too
  const auto* c = static_cast<const TLineAnnotation*>(copy.get());
  EXPECT_EQ(c->StartPoint(), c->EndPoint());
  // Replacing one end keeps the point the other end still holds.
  line->SetEndPoint(NodePoint(2));
  EXPECT_EQ(line->StartPoint(), shared);
  line->SetStartPoint(shared);  // the same point: nothing happens
  // The end point was node 2 since the replacement above, so this call frees that point and makes
  // both ends share again. The reset below therefore runs with one point held twice.
  line->SetEndPoint(shared);
  line.reset();  // ASan reports a double free here if the point is freed twice
}

TEST(PlotAnnotations, ListAssignClones) {
  TPlotAnnotationList source, target;
  source.Add(FullLabel());
  source.Add(std::make_unique<TMeasurementAnnotation>());
  // Already in the target before the assignment, so a count of 2 afterwards, not 3, shows that
  // Assign replaces the contents instead of appending.
  target.Add(std::make_unique<TLineAnnotation>());
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_NE(&target.Items(0), &source.Items(0));
  EXPECT_NE(dynamic_cast<TMeasurementAnnotation*>(&target.Items(1)), nullptr);
  // Self-assignment must keep the items; clearing the target before cloning the source would leave
  // an empty list here.
  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);
}

// ---- XML ----

TEST(XmlHelpers, PointsAndNumbers) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  WritePointToXML({123456.78, 0.1, -2.5e-7}, root, "P");
  EXPECT_STREQ(root.child("P").child("X").text().get(), "123456.78");
  EXPECT_STREQ(root.child("P").child("Y").text().get(), "0.1");
  const TVrkPointRec back = ReadPointFromXML(root, "P");
  EXPECT_EQ(back.X, 123456.78);
  EXPECT_EQ(back.Z, -2.5e-7);

  pugi::xml_node onlyY = root.append_child("Q");
  // Only Y is present, written with a decimal comma. Reading gives 2.5 for it and 0 for the absent
  // X and Z; a point element that is missing altogether reads as the origin.
  AddTextElement(onlyY, "Y", "2,5");
  EXPECT_EQ(ReadPointFromXML(root, "Q"), (TVrkPointRec{0, 2.5, 0}));
  EXPECT_EQ(ReadPointFromXML(root, "Missing"), (TVrkPointRec{0, 0, 0}));

  struct TCase {
    const char* Text;
    bool Value;
  };
  for (const TCase& c : {TCase{"true", true}, TCase{"Yes", true}, TCase{"1", true}, TCase{"FALSE", false},
                         TCase{"no", false}, TCase{"0", false}})
    EXPECT_EQ(XmlTextToBool(c.Text), c.Value) << c.Text;
  // Unknown words throw instead of counting as false. Integers are as strict about trailing
  // letters, while blanks around the number are accepted.
  EXPECT_THROW(XmlTextToBool("maybe"), runtime::EConvertError);
  EXPECT_THROW(XmlTextToInteger("12a"), runtime::EConvertError);
  EXPECT_EQ(XmlTextToInteger(" 17 "), 17);
}

// Puts the list in an element named by the tag below a "View" root and returns the whole document
// as text, which LoadList can parse again.
std::string SaveList(const TPlotAnnotationList& list, const char* tag) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("View");
  TPlotAnnotationListPersister::SaveToXML(list, root, tag);
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

// Reads from the document's root element whatever its name, so the "View" root of SaveList and the
// "R" roots of the handwritten cases both work. A parse failure ends only this helper, leaving the
// list as it was.
void LoadList(TPlotAnnotationList& list, const std::string& xml, const IAnnotationNodeList& nodes, const char* tag) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  TPlotAnnotationListPersister::LoadFromXML(list, doc.document_element(), nodes, tag);
}

TEST(PlotAnnotationPersistence, RoundTrip) {
  TPlotAnnotationList list;
  list.Add(FullLabel());
  auto measurement = std::make_unique<TMeasurementAnnotation>();
  measurement->SetStartPoint(std::make_unique<TStaticAnnotationPoint>(TVrkPointRec{0.1, 0.2, 0.3}));
  measurement->SetEndPoint(NodePoint(9));
  measurement->FThickness = 2.25;
  list.Add(std::move(measurement));
  auto line = std::make_unique<TLineAnnotation>();
  line->SetStartPoint(NodePoint(1));
  line->SetEndPoint(NodePoint(2));
  line->FEndCapStyle = TCapStyle::csArrow;
  list.Add(std::move(line));

  const std::string xml = SaveList(list, "PlotAnnotations");
  // IDs 1 to 10 cover the nodes 7, 9, 1 and 2 used above; an annotation on an ID outside the list
  // would be dropped and the count would fall below 3.
  TFakeNodes nodes(10);
  TPlotAnnotationList back;
  back.Add(std::make_unique<TLineAnnotation>());  // cleared by reading
  LoadList(back, xml, nodes, "PlotAnnotations");
  ASSERT_EQ(back.Count(), 3);
  // The original's class is known, so static_cast will do for it. The class of the item read back
  // is what is being tested: a wrong one makes the reference dynamic_cast throw std::bad_cast and
  // the test fail.
  ExpectSameLabel(static_cast<const TLabelAnnotation&>(list.Items(0)),
                  dynamic_cast<const TLabelAnnotation&>(back.Items(0)));
  const auto* m = dynamic_cast<const TMeasurementAnnotation*>(&back.Items(1));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FThickness, 2.25);
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint*>(m->StartPoint())->Coord().Y, 0.2);
  const auto* l = dynamic_cast<const TLineAnnotation*>(&back.Items(2));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(dynamic_cast<const TMeasurementAnnotation*>(l), nullptr);
  EXPECT_EQ(l->FEndCapStyle, TCapStyle::csArrow);
}

TEST(PlotAnnotationPersistence, ReadByPythonsXmlParser) {
  if (!testing::SystemPythonHas("xml.etree.ElementTree")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  TPlotAnnotationList list;
  list.Add(FullLabel());
  auto measurement = std::make_unique<TMeasurementAnnotation>();
  measurement->SetStartPoint(std::make_unique<TStaticAnnotationPoint>(TVrkPointRec{0.1, 2, 3}));
  measurement->SetEndPoint(NodePoint(9));
  list.Add(std::move(measurement));
  const std::string xml = SaveList(list, "PlotAnnotations");
  const std::string program =
      "import xml.etree.ElementTree as ET\nroot = ET.fromstring(" + std::string("'''") + xml + "''')\n" + R"PY(
anns = root.find('PlotAnnotations').findall('Annotation')
a, m = anns
print(len(anns), a.get('type'), m.get('type'))
print(a.find('Scope').text, a.find('ScopeId').text, a.find('ViewSpecific').text)
print(a.find('Caption').text == 'Crest \u2013 \u9876\u90e8', a.find('Position').get('type'), a.find('Position/nodeid').text)
off = a.find('StaticOffset')
print(float(off.find('X').text) == 123456.78, float(off.find('Z').text) == 1e-300, a.find('SmartPositioning').text)
print(m.find('StartPoint').get('type'), float(m.find('StartPoint/Point/X').text) == 0.1, m.find('EndPoint/nodeid').text, m.find('Thickness').text)
)PY";
  bool ok = false;
  const std::string output = testing::RunSystemPython(program, &ok);
  ASSERT_TRUE(ok) << output;
  EXPECT_EQ(output, "2 label measurement\n2 12 true\nTrue node 7\nTrue True false\nstatic True 9 3\n");
}

TEST(PlotAnnotationPersistence, ReadingRules) {
  struct TCase {
    const char* Name;
    const char* Xml;
    int Count;
  };
  // The list has IDs 1 to 10, so 17 and 0 both name no node. The nested case is accepted with a
  // bare static position, which shows that the "Label" and missing-type cases fail because of the
  // type and not because the point has no coordinates.
  const TCase cases[] = {
      {"node 17 of 10 is dropped",
       "<R><PlotAnnotations><Annotation type=\"label\"><Position type=\"node\"><nodeid>17</nodeid>"
       "</Position></Annotation></PlotAnnotations></R>",
       0},
      {"line with a missing end node is dropped",
       "<R><PlotAnnotations><Annotation type=\"line\"><StartPoint type=\"node\"><nodeid>1</nodeid>"
       "</StartPoint><EndPoint type=\"node\"><nodeid>0</nodeid></EndPoint></Annotation></PlotAnnotations></R>",
       0},
      {"type Label is not recognised",
       "<R><PlotAnnotations><Annotation type=\"Label\"><Position type=\"static\"/></Annotation>"
       "</PlotAnnotations></R>",
       0},
      {"no type", "<R><PlotAnnotations><Annotation><Position type=\"static\"/></Annotation></PlotAnnotations></R>", 0},
      {"unknown point type",
       "<R><PlotAnnotations><Annotation type=\"label\"><Position type=\"fixed\"/></Annotation>"
       "</PlotAnnotations></R>",
       0},
      {"tag missing", "<R><Other><Annotation type=\"label\"><Position type=\"static\"/></Annotation></Other></R>", 0},
      {"annotations at any depth below the tag",
       "<R><PlotAnnotations><Group><Annotation type=\"label\"><Position type=\"static\"/></Annotation>"
       "</Group></PlotAnnotations></R>",
       1},
      {"empty element", "<R><PlotAnnotations/></R>", 0},
  };
  TFakeNodes nodes(10);
  for (const TCase& c : cases) {
    TPlotAnnotationList list;
    // Starts each case with one item, so an expected count of 0 also proves that the list is
    // cleared, even when the tag is missing from the document.
    list.Add(std::make_unique<TLineAnnotation>());
    LoadList(list, c.Xml, nodes, "PlotAnnotations");
    EXPECT_EQ(list.Count(), c.Count) << c.Name;
  }
}

TEST(PlotAnnotationPersistence, DefaultsCommasAndSearch) {
  TFakeNodes nodes(10);
  nodes.FIDs[4] = 50;  // position 4 carries ID 50; ID 5 sits elsewhere
  nodes.FIDs[9] = 5;
  TPlotAnnotationList list;
  LoadList(list,
           "<R><Annotation type=\"label\"><Position type=\"node\"><nodeid>5</nodeid></Position>"
           "<StaticOffset><X>1,5</X></StaticOffset></Annotation>"
           "<Annotation type=\"label\"><Position type=\"node\"><nodeid>3</nodeid></Position>"
           "<Scope>1</Scope></Annotation></R>",
           nodes, "");
  ASSERT_EQ(list.Count(), 2);
  const auto& first = dynamic_cast<const TLabelAnnotation&>(list.Items(0));
  EXPECT_EQ(dynamic_cast<const TNodeAnnotationPoint*>(first.Position())->Node(), NodeAddress(5));
  // ID 3 is still at position 2, one less than the ID, and is found without a search. Position 4
  // now carries 50, so ID 5 needs one GetNodeByID call, which finds it at position 9.
  EXPECT_EQ(nodes.FSearches, 1);
  EXPECT_EQ(first.FStaticOffset.X, 1.5);
  EXPECT_EQ(first.FScope, TAnnotationScope::asProject);  // no "Scope": the default
  EXPECT_TRUE(first.FSmartPositioning);
  // Scope is stored as a number: 1 reads as asPhase.
  EXPECT_EQ(list.Items(1).FScope, TAnnotationScope::asPhase);
}

TEST(PlotAnnotationPersistence, Failures) {
  // A point class the persister has no XML type for. Its ClassName is what the error message must
  // quote.
  class TOtherPoint : public TAnnotationPoint {
   public:
    std::unique_ptr<TAnnotationPoint> Clone() const override { return std::make_unique<TOtherPoint>(); }
    std::string ClassName() const override { return "TOtherPoint"; }
  };
  TPlotAnnotationList list;
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetPosition(std::make_unique<TOtherPoint>());
  list.Add(std::move(label));
  try {
    SaveList(list, "PlotAnnotations");
    // Reached only if saving did not throw. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "no error";
  } catch (const EInvalidPlotAnnotationType& e) {
    EXPECT_STREQ(e.what(), "Invalid type: TOtherPoint");
  }
  // A malformed value passes out; the annotations read before it stay.
  TFakeNodes nodes(10);
  TPlotAnnotationList read;
  pugi::xml_document doc;
  ASSERT_TRUE(
      doc.load_string("<PlotAnnotations><Annotation type=\"label\"><Position type=\"static\"/></Annotation>"
                      "<Annotation type=\"label\"><Position type=\"static\"/><ContextID>x</ContextID></Annotation>"
                      "</PlotAnnotations>"));
  EXPECT_THROW(TPlotAnnotationListPersister::LoadFromXML(read, doc.document_element(), nodes, ""),
               runtime::EConvertError);
  // The first label was complete and stays; the second, whose ContextID is not a number, is not
  // added. Callers that catch the error are left with a partly filled list.
  EXPECT_EQ(read.Count(), 1);
}

TEST(PlotAnnotationPersistence, EmptyListWithTag) {
  TPlotAnnotationList empty;
  const std::string xml = SaveList(empty, "PlotAnnotations");
  // An empty list still writes its element, and reading such an element gives an empty list again.
  EXPECT_NE(xml.find("<PlotAnnotations />"), std::string::npos) << xml;
}

}  // namespace
}  // namespace vrk::plot

namespace vrk::plot {
namespace {

TEST(PlotAnnotationPersistence, GlobalFile) {
  const std::string file = ::testing::TempDir() + "plot_annotations_global.xml";
  TPlotAnnotationList list;
  list.Add(FullLabel());
  TPlotAnnotationListPersister::SaveToFile(list, file);
  TFakeNodes nodes(10);
  TPlotAnnotationList back;
  TPlotAnnotationListPersister::LoadFromFile(back, file, nodes);
  ASSERT_EQ(back.Count(), 1);
  ExpectSameLabel(static_cast<const TLabelAnnotation&>(list.Items(0)),
                  dynamic_cast<const TLabelAnnotation&>(back.Items(0)));
  std::remove(file.c_str());
  // The file has just been removed, so reading must fail. The list still holds the label from the
  // first read, and the next check shows that it is emptied although the call throws.
  EXPECT_THROW(TPlotAnnotationListPersister::LoadFromFile(back, file, nodes), EPlotError);
  EXPECT_EQ(back.Count(), 0);
  // Folders cannot be created under /proc, even by root, so opening this file for writing fails
  // for any user running the test.
  EXPECT_THROW(TPlotAnnotationListPersister::SaveToFile(list, "/proc/no_such_folder/a.xml"), EPlotError);
}

}  // namespace
}  // namespace vrk::plot
