#pragma once
// The XML form of plot-annotation lists, shared by the project's global
// annotations file (root element "PlotAnnotations", annotations directly
// below it) and the local annotations a view stores in its own element
// under "PlotAnnotations".
//
//   <Annotation type="label|line|measurement">
//     <Scope>0</Scope> <ScopeId>3</ScopeId> <ViewSpecific>false</ViewSpecific>
//     label: CaptionType, Caption, HorizontalAlignment, VerticalAlignment,
//            Position (point), StaticOffset (X, Y, Z), ContextType,
//            ContextID, SmartPositioning
//     line and measurement: StartPoint, EndPoint (points), Thickness,
//            LineStyle, StartCapStyle, EndCapStyle
//   a point: type="node" with <nodeid>, or type="static" with <Point> X, Y, Z
//
// Names and literal values are case-sensitive; every child is looked up at
// any depth below its annotation element. Numbers are written as the
// shortest text that reads back exactly (decimal point "."); "," is read as
// well. Reading skips annotations of unknown type, labels without a usable
// position and lines missing a point. A malformed value raises
// runtime::EConvertError out of LoadFromXML; the list then holds what was
// read before it.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "plot/plot_annotations.h"

namespace vrk::plot {

// The nodes node points bind to: the data model's node list.
class IAnnotationNodeList {
 public:
  virtual ~IAnnotationNodeList() = default;
  virtual int NodeCount() const = 0;
  // The node at "position" (0-based) and its ID.
  virtual const model::TNode* NodeAt(int position) const = 0;
  virtual std::int32_t NodeIDAt(int position) const = 0;
  // The node with "id" found by searching; null when none.
  virtual const model::TNode* GetNodeByID(std::int32_t id) const = 0;
};

class TAnnotationPointPersister {
 public:
  // A child "tag" describing the point; EInvalidPlotAnnotationType
  // "Invalid type: %s" for a class other than node and static points.
  static void SaveToXML(const TAnnotationPoint& point, pugi::xml_node parent, const char* tag);
  // The point of the element "tag" (any depth); null when missing, of
  // another type, or naming a node the list lacks.
  static std::unique_ptr<TAnnotationPoint> LoadFromXML(pugi::xml_node parent, const char* tag,
                                                       const IAnnotationNodeList& nodes);
};

class TLabelAnnotationPersister {
 public:
  static void SaveToXML(const TLabelAnnotation& annotation, pugi::xml_node element);
  static std::unique_ptr<TLabelAnnotation> LoadFromXML(pugi::xml_node element, const IAnnotationNodeList& nodes);
};

class TLineAnnotationPersister {
 public:
  static void SaveToXML(const TLineAnnotation& annotation, pugi::xml_node element) {
    Save(annotation, element, "line");
  }
  static std::unique_ptr<TLineAnnotation> LoadFromXML(pugi::xml_node element, const IAnnotationNodeList& nodes) {
    return Load(element, nodes, std::make_unique<TLineAnnotation>());
  }

 protected:
  static void Save(const TLineAnnotation& annotation, pugi::xml_node element, const char* type);
  static std::unique_ptr<TLineAnnotation> Load(pugi::xml_node element, const IAnnotationNodeList& nodes,
                                               std::unique_ptr<TLineAnnotation> annotation);
};

class TMeasurementAnnotationPersister : public TLineAnnotationPersister {
 public:
  static void SaveToXML(const TMeasurementAnnotation& annotation, pugi::xml_node element) {
    Save(annotation, element, "measurement");
  }
  static std::unique_ptr<TLineAnnotation> LoadFromXML(pugi::xml_node element, const IAnnotationNodeList& nodes) {
    return Load(element, nodes, std::make_unique<TMeasurementAnnotation>());
  }
};

class TPlotAnnotationPersister {
 public:
  // Adds one "Annotation" element to "parent".
  static void SaveToXML(const TPlotAnnotation& annotation, pugi::xml_node parent);
  // The annotation of an "Annotation" element; null when it is skipped.
  static std::unique_ptr<TPlotAnnotation> LoadFromXML(pugi::xml_node element, const IAnnotationNodeList& nodes);
};

class TPlotAnnotationListPersister {
 public:
  // Into a new child "tag" of "parent", or into "parent" itself when the
  // tag is empty.
  static void SaveToXML(const TPlotAnnotationList& list, pugi::xml_node parent, const char* tag);
  // Clears the list, then reads every "Annotation" at any depth below the
  // first element "tag" (any depth) or below "parent" when the tag is
  // empty; a missing tag element leaves the list empty. Answers how many
  // "Annotation" elements were skipped (unknown type, a point missing or
  // naming no node).
  static int LoadFromXML(TPlotAnnotationList& list, pugi::xml_node parent, const IAnnotationNodeList& nodes,
                         const char* tag);

  // The project's global annotations file: an indented UTF-8 document whose
  // root "PlotAnnotations" holds the annotations. Saving raises EPlotError
  // when the file cannot be written; loading raises it for a file that
  // cannot be read or parsed (the list is then empty).
  static void SaveToFile(const TPlotAnnotationList& list, const std::string& fileName);
  // Loading answers the number of annotations skipped, as LoadFromXML.
  static int LoadFromFile(TPlotAnnotationList& list, const std::string& fileName, const IAnnotationNodeList& nodes);
};

}  // namespace vrk::plot
