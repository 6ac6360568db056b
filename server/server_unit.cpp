/*
 * Builds one static unit on the first call and returns the same object afterwards; it lists three
 * other units by address and carries two lambdas, which fill and empty the handler and parser
 * registries.
 */
#include "server/server_unit.h"

#include "commands/commands_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "runtime/runtime_unit.h"
#include "server/endpoints.h"
#include "server/request_content_parsers.h"
#include "server/request_handler.h"

namespace vrk::server {

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit(
      "server", {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(), &commands::LibraryUnit()},
      [] {
        RegisterStandardHandlers();
        TRCParserRegistry::RegisterStandardParsers();
      },
      [] {
        TVASRequestHandlerRegistry::Clear();
        TRCParserRegistry::Clear();
      });
  return unit;
}

}  // namespace vrk::server
