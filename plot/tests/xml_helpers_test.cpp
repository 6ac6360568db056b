// The element lookups of stored view settings over documents as deep as a
// damaged file makes them: every lookup (exact names, names without regard
// to case, the annotations of a list) finds what it finds in a shallow
// document, in document order, and the nesting count stops at its limit.
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "plot/plot_annotation_persistence.h"
#include "plot/xml_helpers.h"
#include "plot/xml_lookup.h"

namespace vrk::plot {
namespace {

// "<a><a>...<a>inner</a>...</a></a>" with "levels" elements "a", the
// deepest one holding "inner".
std::string Nested(int levels, const std::string& inner) {
  std::string text;
  text.reserve(static_cast<std::size_t>(levels) * 7 + inner.size());
  for (int i = 0; i < levels; ++i) text += "<a>";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

pugi::xml_node Parsed(pugi::xml_document& document, const std::string& text) {
  const pugi::xml_parse_result result = document.load_string(text.c_str());
  EXPECT_TRUE(result) << result.description();
  return document.document_element();
}

TEST(XmlLookups, FindElementsInDocumentOrderAtAnyDepth) {
  // The first in document order is the one in the first subtree, however
  // deep, before a later sibling.
  const std::string text = "<root><first>" + Nested(400000, "<Zoom>deep</Zoom><zoom>other case</zoom>") +
                           "</first><Zoom>shallow</Zoom><Annotation/></root>";
  pugi::xml_document document;
  const pugi::xml_node root = Parsed(document, text);
  EXPECT_STREQ(FindElementDeep(root, "Zoom").text().get(), "deep");
  EXPECT_STREQ(FindElementNoCase(root, "ZOOM").text().get(), "deep");
  EXPECT_FALSE(FindElementDeep(root, "Missing"));
  EXPECT_FALSE(FindElementNoCase(root, "missing"));
  // Only below the parent: the parent itself and what follows it are not
  // searched.
  const pugi::xml_node shallow = root.child("Zoom");
  EXPECT_FALSE(FindElementDeep(shallow, "Zoom"));
  EXPECT_FALSE(FindElementDeep(root.child("first"), "Annotation"));
  EXPECT_EQ(ElementNestingBelow(root, 1000000), 400002);  // first, the a, Zoom
}

TEST(XmlLookups, NestingIsCountedToTheLimit) {
  const struct {
    std::string Text;
    int Limit;
    int Nesting;
  } cases[] = {
      {"<root/>", 10, 0},
      {"<root>text only</root>", 10, 0},
      {"<root><a/><b/></root>", 10, 1},
      {"<root><a>x<b/>y</a><c><d><e/></d></c><f/></root>", 10, 3},
      {"<root><!--note--><a><b/></a></root>", 10, 2},
      {"<root>" + Nested(10, "") + "</root>", 10, 10},
      {"<root>" + Nested(11, "") + "</root>", 10, 11},
      {"<root>" + Nested(400000, "") + "</root>", 1000, 1001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 60));
    pugi::xml_document document;
    EXPECT_EQ(ElementNestingBelow(Parsed(document, c.Text), c.Limit), c.Nesting);
  }
}

class TNoNodes : public IAnnotationNodeList {
 public:
  int NodeCount() const override { return 0; }
  const model::TNode* NodeAt(int) const override { return nullptr; }
  std::int32_t NodeIDAt(int) const override { return -1; }
  const model::TNode* GetNodeByID(std::int32_t) const override { return nullptr; }
};

TEST(XmlLookups, AnnotationsBelowDeepNestingAreCounted) {
  // Annotations of no known type are counted as skipped, the deep one with
  // the shallow one.
  const std::string text = "<PlotAnnotations>" + Nested(400000, "<Annotation/>") + "<Annotation/></PlotAnnotations>";
  pugi::xml_document document;
  const pugi::xml_node root = Parsed(document, text);
  TPlotAnnotationList list;
  TNoNodes nodes;
  EXPECT_EQ(TPlotAnnotationListPersister::LoadFromXML(list, root, nodes, ""), 2);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace vrk::plot
