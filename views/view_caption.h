#pragma once
// The caption of a result view's window: the project name, " - " and the
// view's description with its rich-text markup replaced by plain
// characters; views of projects read through the in-house results library
// are marked with "RODKIN >>> " in front.

#include <string>

namespace vrk::views {

std::string ViewCaption(const std::string& projectName, const std::string& description, bool readThroughInHouseResults);

}  // namespace vrk::views
