/*
 * Reads the whole text file into memory before it clears and refills the model's state parameters,
 * so a read that raises leaves the earlier parameters in place.
 */
#include "results/loaders/udsm_param_file_reader.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "results/datamodel/data_model.h"
#include "runtime/text_file.h"

namespace vrk::results {

void TUDSMParamFileReader::Execute(const std::string& fileName, TDataModel& dataModel) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return;
  std::vector<std::string> lines;
  {
    runtime::TVrkTextFile file(fileName);
    file.OpenRead();
    while (!file.EndOf()) lines.push_back(file.ReadLine());
  }
  TStateParameters& parameters = dataModel.StateParameters();
  parameters.ClearStateParameterData();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      // An empty line is still added, with an empty name, so the indices of the parameters after
      // it keep matching their line positions.
      parameters.AddStateParameterData(line, "", static_cast<std::int32_t>(i));
    } else {
      parameters.AddStateParameterData(line.substr(0, tab), line.substr(tab + 1), static_cast<std::int32_t>(i));
    }
  }
}

}  // namespace vrk::results
