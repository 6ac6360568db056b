#pragma once
// The English source texts of the data-model name tables, as the program
// ships them. InitializeDataModelTexts copies them into the global tables,
// translating the captions on the way. Internal to the model library.

#include "model/definitions/caption_mode.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model::detail {

struct TIdentifierCaption {
  const char* identifier;
  const char* caption;
};

struct TComponentRow {
  const char* identifier;
  const char* caption;
  TStructureType structureType3D;
  TStructureType structureType2D;
};

struct TCallTypeRow {
  const char* identifier;
  const char* caption;
  TCaptionMode mode;
};

struct TPlasticPointRow {
  const char* caption;
  TCaptionMode mode;
};

extern const TIdentifierCaption kStructureTypeTexts[kStructureTypeCount];
extern const TComponentRow kModelComponentRows[kModelComponentTypeCount];
extern const TCallTypeRow kCallTypeRows[kCallTypeCount];
extern const TPlasticPointRow kPlasticPointRows[kPlasticPointTypeCount];
extern const TIdentifierCaption kScaleGroupTexts[kScaleGroupCount];

}  // namespace vrk::model::detail
