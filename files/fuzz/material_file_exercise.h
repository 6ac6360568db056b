#pragma once
// Reads bytes as a material file into a project's material list (its own
// object manager and GUID register, a thermal 2D material client). Failures
// must be EVrkError exceptions; anything else (a crash, a sanitizer report,
// an allocation beyond what the file holds) is a fault of the reader.
// Shared by the fuzz target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "files/materials/material_file_reader.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "objectmodel/object_manager.h"
#include "runtime/errors.h"

namespace vrk::files::fuzz {

inline void ExerciseMaterialFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  materials::RegisterSoilMaterialClass();
  if (materials::MaterialClient() == nullptr) materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
  objectmodel::TUniqueIDRegister uidRegister;
  objectmodel::TVrkObjectManager manager(&uidRegister);
  auto list = objectmodel::VrkNew<materials::TVrkMaterialList>(&manager, true);
  try {
    TMaterialFileReader reader(scratchFile, &list->PresentationUnitConverter());
    reader.Read(*list, true, {frsDontReadGUIDs, frsExpandLoadCases});
  } catch (const runtime::EVrkError&) {
    // A refused file or value is the expected outcome for damaged input.
  }
}

}  // namespace vrk::files::fuzz
