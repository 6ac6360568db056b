#include "materials/soil/validation_report.h"

namespace vrk::materials {

void ReportValidation(bool failed, TValidateEventType eventType, const std::string& message,
                      const TValidateEventFunc& validateEventFunc, TMatPropKind kind, bool& continueValidating,
                      bool& result, int indexer) {
  if (!continueValidating || !failed) return;
  continueValidating = validateEventFunc ? validateEventFunc(eventType, message, kind, indexer) : true;
  result = result && eventType == veWarning && continueValidating;
}

}  // namespace vrk::materials
