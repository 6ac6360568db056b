#pragma once
// The display-list hardware levels of the renderer families: the wrapped
// level's normal pass (and, for pickable families, its picking pass)
// recorded into a display list on first use and replayed until Clear
// (ClearSelection for the picking list). The lists are freed with the
// scene renderer's context current (see gl_holders.h).

#include "plot/renderers/gl_holders.h"

namespace vrk::plot::renderers {

template <class TBase>
class TNormalListLevel : public TBase {
 public:
  using TBase::TBase;
  void RenderNormal() override {
    FCallListNormal.Replay([this] { TBase::RenderNormal(); });
  }
  void Clear() override {
    TBase::Clear();
    FCallListNormal.Release();
  }

 protected:
  TDisplayList FCallListNormal;
};

template <class TBase>
class TListedLevel : public TNormalListLevel<TBase> {
 public:
  using TNormalListLevel<TBase>::TNormalListLevel;
  // The picking colours handed out while recording stay in the list, so
  // later passes replay them until ClearSelection.
  void RenderSelect(bool firstTime) override {
    FCallListSelect.Replay([this, firstTime] { TBase::RenderSelect(firstTime); });
  }
  void ClearSelection() override {
    TNormalListLevel<TBase>::ClearSelection();
    FCallListSelect.Release();
  }

 protected:
  TDisplayList FCallListSelect;
};

}  // namespace vrk::plot::renderers
