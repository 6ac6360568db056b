#pragma once
// How a caption of a data-model name table is stored when the tables are
// filled. Internal to the model library.

namespace vrk::model::detail {

enum TCaptionMode : unsigned char {
  kTranslateCaption,             // through the translation call
  kKeepCaption,                  // as it stands
  kEmptyCaption,                 // empty
  kTranslateThenMarkInaccurate,  // translated, then the untranslated " *"
};

}  // namespace vrk::model::detail
