/*
 * Writes plot annotations into pugixml elements and rebuilds them from such elements, either as a
 * file of its own or inside a larger document. Saving goes down in layers: the list hands over its
 * items one by one, the class of an item picks the label or line writer, and that writer stores
 * its points through the point persister. Loading takes the same path back, and a null pointer
 * passed up from a point or annotation marks what cannot be restored, which the list loader
 * counts. Node points are stored by ID alone, so the node list must be filled before loading
 * starts.
 */
#include "plot/plot_annotation_persistence.h"

#include <cstring>
#include <string>

#include "plot/xml_helpers.h"

namespace vrk::plot {

namespace {

// Takes 64 bits so that enumeration ordinals and 32-bit IDs go through the same function without
// narrowing.
std::string Int(std::int64_t value) { return std::to_string(value); }
const char* Bool(bool value) { return value ? "true" : "false"; }

// Calls "apply" with the text of child "name" (any depth) when it exists.
template <class TApply>
void IfPresent(pugi::xml_node element, const char* name, TApply&& apply) {
  // A missing child leaves the field at the default its constructor gave it; a child without text
  // still calls "apply", with an empty string.
  if (const pugi::xml_node child = FindElementDeep(element, name)) apply(std::string(child.text().get()));
}

// Enumerations are stored as ordinals, so the order of their enumerators is part of the file
// format: inserting one in the middle changes the meaning of stored files.
template <class TEnum>
void ReadEnum(pugi::xml_node element, const char* name, TEnum& field) {
  IfPresent(element, name, [&](const std::string& t) { field = static_cast<TEnum>(XmlTextToInteger(t)); });
}

// Finds a node by its 1-based ID, trying the position the ID has in a gapless list before
// searching. ID 7 looks at position 6 first; if the node there has ID 9, GetNodeByID searches for
// 7.
const model::TNode* FindNode(const IAnnotationNodeList& nodes, std::int64_t id) {
  // This check must come first: it keeps the position inside the list and, as NodeCount is an int,
  // makes both narrowing casts below lossless.
  if (id < 1 || id > nodes.NodeCount()) return nullptr;
  const int position = static_cast<int>(id - 1);
  if (nodes.NodeIDAt(position) == id) return nodes.NodeAt(position);
  return nodes.GetNodeByID(static_cast<std::int32_t>(id));
}

}  // namespace

// ---- points ----

void TAnnotationPointPersister::SaveToXML(const TAnnotationPoint& point, pugi::xml_node parent, const char* tag) {
  if (const auto* node = dynamic_cast<const TNodeAnnotationPoint*>(&point)) {
    // The element is added inside each branch, so a point of an unsupported class raises without
    // leaving an empty tag behind.
    pugi::xml_node element = parent.append_child(tag);
    element.append_attribute("type") = "node";
    AddTextElement(element, "nodeid", Int(node->NodeID()));
  } else if (const auto* fixed = dynamic_cast<const TStaticAnnotationPoint*>(&point)) {
    pugi::xml_node element = parent.append_child(tag);
    element.append_attribute("type") = "static";
    WritePointToXML(fixed->Coord(), element, "Point");
  } else {
    throw EInvalidPlotAnnotationType("Invalid type: " + point.ClassName());
  }
}

std::unique_ptr<TAnnotationPoint> TAnnotationPointPersister::LoadFromXML(pugi::xml_node parent, const char* tag,
                                                                         const IAnnotationNodeList& nodes) {
  const pugi::xml_node element = FindElementDeep(parent, tag);
  if (!element) return nullptr;
  const std::string type = element.attribute("type").value();
  if (type == "node") {
    // The search starts at the point's own element, so the start and end points of a line each
    // find their own ID.
    const pugi::xml_node id = FindElementDeep(element, "nodeid");
    if (!id) return nullptr;
    const std::int64_t n = XmlTextToInteger(id.text().get());
    const model::TNode* node = FindNode(nodes, n);
    // A node that no longer exists yields no point, which makes the label or line that needs it be
    // skipped as a whole.
    if (!node) return nullptr;
    return std::make_unique<TNodeAnnotationPoint>(node, static_cast<std::int32_t>(n));
  }
  if (type == "static") return std::make_unique<TStaticAnnotationPoint>(ReadPointFromXML(element, "Point"));
  return nullptr;
}

// ---- labels ----

void TLabelAnnotationPersister::SaveToXML(const TLabelAnnotation& a, pugi::xml_node element) {
  element.append_attribute("type") = "label";
  AddTextElement(element, "CaptionType", Int(static_cast<int>(a.FCaptionType)));
  AddTextElement(element, "Caption", a.FCaption);
  AddTextElement(element, "HorizontalAlignment", Int(static_cast<int>(a.FHorizontalAlignment)));
  AddTextElement(element, "VerticalAlignment", Int(static_cast<int>(a.FVerticalAlignment)));
  // A label without a position is written without this child, and LoadFromXML then skips it.
  if (a.Position()) TAnnotationPointPersister::SaveToXML(*a.Position(), element, "Position");
  WritePointToXML(a.FStaticOffset, element, "StaticOffset");
  AddTextElement(element, "ContextType", Int(static_cast<int>(a.FContextType)));
  AddTextElement(element, "ContextID", Int(a.FContextID));
  AddTextElement(element, "SmartPositioning", Bool(a.FSmartPositioning));
}

std::unique_ptr<TLabelAnnotation> TLabelAnnotationPersister::LoadFromXML(pugi::xml_node element,
                                                                         const IAnnotationNodeList& nodes) {
  auto label = std::make_unique<TLabelAnnotation>();
  ReadEnum(element, "CaptionType", label->FCaptionType);
  IfPresent(element, "Caption", [&](const std::string& t) { label->FCaption = t; });
  ReadEnum(element, "HorizontalAlignment", label->FHorizontalAlignment);
  ReadEnum(element, "VerticalAlignment", label->FVerticalAlignment);
  label->SetPosition(TAnnotationPointPersister::LoadFromXML(element, "Position", nodes));
  label->FStaticOffset = ReadPointFromXML(element, "StaticOffset");
  ReadEnum(element, "ContextType", label->FContextType);
  IfPresent(element, "ContextID",
            [&](const std::string& t) { label->FContextID = static_cast<std::int32_t>(XmlTextToInteger(t)); });
  IfPresent(element, "SmartPositioning", [&](const std::string& t) { label->FSmartPositioning = XmlTextToBool(t); });
  // Tested after all values are read, so a malformed number raises even in a label that would be
  // skipped for want of a position.
  if (!label->Position()) return nullptr;
  return label;
}

// ---- lines ----

void TLineAnnotationPersister::Save(const TLineAnnotation& a, pugi::xml_node element, const char* type) {
  // The type text is all that tells a stored measurement from a line; the other content is the
  // same.
  element.append_attribute("type") = type;
  if (a.StartPoint()) TAnnotationPointPersister::SaveToXML(*a.StartPoint(), element, "StartPoint");
  if (a.EndPoint()) TAnnotationPointPersister::SaveToXML(*a.EndPoint(), element, "EndPoint");
  AddTextElement(element, "Thickness", FloatToXmlText(a.FThickness));
  AddTextElement(element, "LineStyle", Int(static_cast<int>(a.FLineStyle)));
  AddTextElement(element, "StartCapStyle", Int(static_cast<int>(a.FStartCapStyle)));
  AddTextElement(element, "EndCapStyle", Int(static_cast<int>(a.FEndCapStyle)));
}

// Fills the object the caller made, so a measurement keeps its class although it is returned as a
// line. Ownership comes in and goes back out; when a point is missing the object is destroyed
// here.
std::unique_ptr<TLineAnnotation> TLineAnnotationPersister::Load(pugi::xml_node element,
                                                                const IAnnotationNodeList& nodes,
                                                                std::unique_ptr<TLineAnnotation> line) {
  line->SetStartPoint(TAnnotationPointPersister::LoadFromXML(element, "StartPoint", nodes));
  line->SetEndPoint(TAnnotationPointPersister::LoadFromXML(element, "EndPoint", nodes));
  IfPresent(element, "Thickness", [&](const std::string& t) { line->FThickness = XmlTextToFloat(t); });
  ReadEnum(element, "LineStyle", line->FLineStyle);
  ReadEnum(element, "StartCapStyle", line->FStartCapStyle);
  ReadEnum(element, "EndCapStyle", line->FEndCapStyle);
  if (!line->StartPoint() || !line->EndPoint()) return nullptr;
  return line;
}

// ---- annotations and lists ----

void TPlotAnnotationPersister::SaveToXML(const TPlotAnnotation& annotation, pugi::xml_node parent) {
  pugi::xml_node element = parent.append_child("Annotation");
  // The shared values come before the class is known; the "type" attribute can follow later
  // because pugixml keeps attributes apart from children.
  AddTextElement(element, "Scope", Int(static_cast<int>(annotation.FScope)));
  AddTextElement(element, "ScopeId", Int(annotation.FScopeID));
  AddTextElement(element, "ViewSpecific", Bool(annotation.FViewSpecific));
  // A measurement is a line: it is tested first.
  if (const auto* label = dynamic_cast<const TLabelAnnotation*>(&annotation))
    TLabelAnnotationPersister::SaveToXML(*label, element);
  else if (const auto* measurement = dynamic_cast<const TMeasurementAnnotation*>(&annotation))
    TMeasurementAnnotationPersister::SaveToXML(*measurement, element);
  else if (const auto* line = dynamic_cast<const TLineAnnotation*>(&annotation))
    TLineAnnotationPersister::SaveToXML(*line, element);
}

std::unique_ptr<TPlotAnnotation> TPlotAnnotationPersister::LoadFromXML(pugi::xml_node element,
                                                                       const IAnnotationNodeList& nodes) {
  // A missing attribute reads as empty text, matches no branch below and so counts as an unknown
  // type.
  const std::string type = element.attribute("type").value();
  std::unique_ptr<TPlotAnnotation> annotation;
  if (type == "label")
    annotation = TLabelAnnotationPersister::LoadFromXML(element, nodes);
  else if (type == "line")
    annotation = TLineAnnotationPersister::LoadFromXML(element, nodes);
  else if (type == "measurement")
    annotation = TMeasurementAnnotationPersister::LoadFromXML(element, nodes);
  if (!annotation) return nullptr;
  // Scope values are read only for an annotation that was restored, so a malformed one inside a
  // skipped annotation does not raise.
  ReadEnum(element, "Scope", annotation->FScope);
  IfPresent(element, "ScopeId",
            [&](const std::string& t) { annotation->FScopeID = static_cast<std::int32_t>(XmlTextToInteger(t)); });
  IfPresent(element, "ViewSpecific", [&](const std::string& t) { annotation->FViewSpecific = XmlTextToBool(t); });
  return annotation;
}

void TPlotAnnotationListPersister::SaveToXML(const TPlotAnnotationList& list, pugi::xml_node parent, const char* tag) {
  // A null tag counts as empty here and in LoadFromXML.
  const pugi::xml_node target = (tag && *tag) ? parent.append_child(tag) : parent;
  for (int i = 0; i < list.Count(); ++i) TPlotAnnotationPersister::SaveToXML(list.Items(i), target);
}

namespace {
// Every "Annotation" below "parent" in document order, walked in a loop: a
// stored file may nest deeper than the stack could follow.
void CollectAnnotations(pugi::xml_node parent, std::vector<pugi::xml_node>& found) {
  pugi::xml_node node = parent.first_child();
  while (node && node != parent) {
    // A match does not end the descent, so an Annotation nested in another is collected as well,
    // after the outer one.
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "Annotation") == 0) found.push_back(node);
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (!node.next_sibling() && node.parent() != parent) node = node.parent();
    // The climb above stops at a node with a next sibling or directly below "parent". With
    // children A (holding x) and B, the walk goes A, x, climbs to A and steps to B; B has no
    // sibling, so the node becomes null and the loop ends.
    node = node.next_sibling();
  }
}
}  // namespace

int TPlotAnnotationListPersister::LoadFromXML(TPlotAnnotationList& list, pugi::xml_node parent,
                                              const IAnnotationNodeList& nodes, const char* tag) {
  // Cleared before the lookup, so old annotations do not survive a missing tag.
  list.Clear();
  const pugi::xml_node source = (tag && *tag) ? FindElementDeep(parent, tag) : parent;
  if (!source) return 0;
  std::vector<pugi::xml_node> elements;
  CollectAnnotations(source, elements);
  int skipped = 0;
  for (const pugi::xml_node element : elements) {
    // Items are added one at a time, so an exception keeps the earlier ones. Of five elements, one
    // with an unknown type and one line without an end point, three are added and 2 is returned.
    if (auto annotation = TPlotAnnotationPersister::LoadFromXML(element, nodes))
      list.Add(std::move(annotation));
    else
      ++skipped;
  }
  return skipped;
}

}  // namespace vrk::plot

namespace vrk::plot {

void TPlotAnnotationListPersister::SaveToFile(const TPlotAnnotationList& list, const std::string& fileName) {
  pugi::xml_document doc;
  // The declaration has to be the first child of the document, ahead of the root.
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  // The empty tag puts the annotations directly below the root, where LoadFromFile looks for them
  // with an empty tag too.
  SaveToXML(list, doc.append_child("PlotAnnotations"), "");
  if (!doc.save_file(fileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
    throw EPlotError("Cannot write the plot annotations to \"" + fileName + "\"");
}

int TPlotAnnotationListPersister::LoadFromFile(TPlotAnnotationList& list, const std::string& fileName,
                                               const IAnnotationNodeList& nodes) {
  // Cleared here already, because both errors below are raised before LoadFromXML would clear the
  // list.
  list.Clear();
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_file(fileName.c_str());
  if (!result) throw EPlotError("Cannot read the plot annotations from \"" + fileName + "\": " + result.description());
  // The first element of the document, past the declaration. Without one the node is null and its
  // name empty, so the check below raises for that too.
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "PlotAnnotations") != 0)
    throw EPlotError("\"" + fileName + "\" holds no plot annotations");
  return LoadFromXML(list, root, nodes, "");
}

}  // namespace vrk::plot
