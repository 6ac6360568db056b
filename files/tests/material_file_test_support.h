#pragma once
// Helpers of the material file reader's tests: a writer of small material
// block files through the block writer of this library, and a fixture with
// a project's object manager, material list and material client.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/materials/material_file_reader.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "objectmodel/object_manager.h"

namespace vrk::files::testing {

// A material block file built in memory and saved in the binary form.
class TMaterialFileWriter {
 public:
  void Integers(std::string_view name, const std::vector<std::int32_t>& values) {
    auto& block = dynamic_cast<TIntegerBlock&>(FFile.Add(name, btInteger));
    for (std::int32_t value : values) block.Add(value);
  }
  void Doubles(std::string_view name, const std::vector<double>& values) {
    auto& block = dynamic_cast<TDoubleBlock&>(FFile.Add(name, btDouble));
    for (double value : values) block.Add(value);
  }
  void Bytes(std::string_view name, const std::vector<std::uint8_t>& values) {
    auto& block = dynamic_cast<TByteBlock&>(FFile.Add(name, btByte));
    for (std::uint8_t value : values) block.Add(value);
  }
  // A byte block of length-prefixed strings.
  void Strings(std::string_view name, const std::vector<std::string>& strings) {
    auto& block = dynamic_cast<TByteBlock&>(FFile.Add(name, btByte));
    for (const std::string& text : strings) block.AddStringToValues(text);
  }
  void Lines(std::string_view name, const std::vector<std::string>& lines) {
    auto& block = dynamic_cast<TTextBlock&>(FFile.Add(name, btText));
    for (const std::string& line : lines) block.Add(line);
  }
  void Save(const std::string& fileName) { FFile.SaveAsBinary(fileName); }

 private:
  TBinaryFile FFile;
};

// A project's object manager with its own GUID register, its material list
// and a 2D thermal material client.
class TMaterialReaderFixture : public ::testing::Test {
 protected:
  TMaterialReaderFixture() : FList(objectmodel::VrkNew<materials::TVrkMaterialList>(&FManager, true)) {
    materials::RegisterSoilMaterialClass();
    materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
  }
  ~TMaterialReaderFixture() override {
    FList.reset();
    materials::FreeMaterialClient();
  }

  // Saves the file and reads it into the list (cleared first).
  void Read(TMaterialFileWriter& writer, const TMaterialFileReaderSettings& settings = {}) {
    const std::string fileName = FFolder.File("data.m00");
    writer.Save(fileName);
    ReadFile(fileName, settings);
  }
  void ReadFile(const std::string& fileName, const TMaterialFileReaderSettings& settings = {}) {
    // The storage units are the project's (kN, m, day) unless the file
    // names its own.
    TMaterialFileReader reader(fileName, &FList->PresentationUnitConverter());
    ASSERT_TRUE(reader.Read(*FList, true, settings));
  }
  // The message of the failure of reading the file, empty when it reads.
  std::string ReadFailure(TMaterialFileWriter& writer) {
    try {
      Read(writer);
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }

  materials::TVrkMaterial& Material(int index) const { return *FList->GetMaterial(index); }

  TTempFolder FFolder;
  objectmodel::TUniqueIDRegister FRegister;
  objectmodel::TVrkObjectManager FManager{&FRegister};
  objectmodel::TVrkOwned<materials::TVrkMaterialList> FList;
};

}  // namespace vrk::files::testing
