#pragma once
// The standard properties of every observable object, declared by
// TVrkObservableObject before any subclass adds its own, in this order:
//   1. "Name"         the object's name             [not published]   caption "Name"
//   2. "TypeName"     the class's type name, derived, read-only      [read-only, not published]
//   3. "Comments"     large text                     [not published]   caption "Comments"
//   4. "UserFeatures" the object's user-feature list, derived, read-only [read-only, not published]
// RegisterStandardPropertyDeclarations installs TVrkObservableObject's
// declare step (called by the object-model unit).

namespace vrk::objectmodel {

void RegisterStandardPropertyDeclarations();

}  // namespace vrk::objectmodel
