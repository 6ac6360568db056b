/*
 * Builds the caption text in two steps; project "Dam" with plain description "Loads", read
 * in-house, gives "RODKIN >>> Dam - Loads".
 */
#include "views/view_caption.h"

#include "reports/rich_text_conversions.h"

namespace vrk::views {

std::string ViewCaption(const std::string& projectName, const std::string& description,
                        bool readThroughInHouseResults) {
  std::string caption = projectName + " - " + reports::ReplaceSymbolMarkup(description);
  if (readThroughInHouseResults) caption = "RODKIN >>> " + caption;
  return caption;
}

}  // namespace vrk::views
