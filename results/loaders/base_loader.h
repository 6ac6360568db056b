#pragma once
// TBaseloader: the base of every loader that reads one calculation file
// (input, mesh, frame or calculation-control file) into the data model in
// one go. Load opens the file wholly into memory with a full block index,
// lets the subclass read its blocks (ReadBlocks) and turns anything the
// opening or a reader raises into one message line; it never raises for a
// missing or damaged file. The caller creates a loader for one file, calls
// Load once, reads ErrorText when Load answers false and frees the loader.
//
// The data model is not owned and must outlive the loader; the opened block
// file is owned and lives until the loader is freed.

#include <memory>
#include <string>
#include <string_view>

#include "results/loaders/block_access.h"

namespace vrk::files {
class TBinaryFile;
}

namespace vrk::results {

class TDataModel;

// The stress points of one element of a family: 6-node and 15-node
// triangles have 3 and 12, 10-node tetrahedra 4, 15-node wedges 6; 0 for a
// node count of no family (making such an element reports it).
int StressPointsOfElementFamily(bool is3D, int nodesPerElement);

class TBaseloader {
 public:
  // "fileLabel" names the file in messages ("INP", "MSH", "ZIN", "ZMS",
  // "FSD").
  TBaseloader(std::string fileName, TDataModel& dataModel, std::string_view fileLabel);
  virtual ~TBaseloader();
  TBaseloader(const TBaseloader&) = delete;
  TBaseloader& operator=(const TBaseloader&) = delete;

  // Opens the file, calls ReadBlocks and answers true exactly when no
  // message was recorded. An exception object (std::exception) raised by
  // either becomes one message line; what was read before stays in the
  // data model. Anything else passes to the caller.
  bool Load();

  void AddError(std::string message) { FErrorList.Add(std::move(message)); }
  bool HasErrors() const { return FErrorList.Any(); }
  // The message lines, each followed by CR LF.
  std::string ErrorText() const { return FErrorList.Text(); }
  const TLoadErrors& Errors() const { return FErrorList; }

  const std::string& FileName() const { return FFileName; }
  const std::string& FileLabel() const { return FFileLabel; }
  TDataModel& DataModel() const { return FDataModel; }
  // Null before Load opened the file (or when opening failed).
  files::TBinaryFile* BinFile() const { return FBinFile.get(); }
  // The checked access to the blocks of the open file.
  TBlockAccess Blocks() { return TBlockAccess(FBinFile.get(), FFileLabel, FErrorList); }

 protected:
  // Reads every block of the file in the order the file kind fixes;
  // problems go to AddError.
  virtual void ReadBlocks() = 0;
  // Whether Load reads the whole file at opening (the default) or opens it
  // with its full index and reads each block the loader asks for straight
  // into its view (a file that holds blocks the loader reads once each).
  virtual bool ReadsBlocksOnDemand() const { return false; }

 private:
  TLoadErrors FErrorList;
  std::unique_ptr<files::TBinaryFile> FBinFile;
  TDataModel& FDataModel;
  std::string FFileName;
  std::string FFileLabel;
};

}  // namespace vrk::results
