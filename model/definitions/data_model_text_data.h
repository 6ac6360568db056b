#pragma once
// The English source texts of the data-model name tables, as the program
// ships them. InitializeDataModelTexts copies them into the global tables,
// translating the captions on the way. Internal to the model library.

#include "model/definitions/caption_mode.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model::detail {

struct TIdentifierCaption {
  const char* Identifier;
  const char* Caption;
};

struct TComponentRow {
  const char* Identifier;
  const char* Caption;
  TStructureType StructureType3D;
  TStructureType StructureType2D;
};

struct TCallTypeRow {
  const char* Identifier;
  const char* Caption;
  TCaptionMode Mode;
};

struct TPlasticPointRow {
  const char* Caption;
  TCaptionMode Mode;
};

extern const TIdentifierCaption kStructureTypeTexts[kStructureTypeCount];
extern const TComponentRow kModelComponentRows[kModelComponentTypeCount];
extern const TCallTypeRow kCallTypeRows[kCallTypeCount];
extern const TPlasticPointRow kPlasticPointRows[kPlasticPointTypeCount];
extern const TIdentifierCaption kScaleGroupTexts[kScaleGroupCount];

}  // namespace vrk::model::detail
