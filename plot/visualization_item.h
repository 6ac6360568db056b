#pragma once
// Three small companions of the scene renderer: the per-view output
// settings (TPlotOutputSettings), delayed progress reports
// (TProgressFuncs) and independently built groups of records
// (TVisualizationItem).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plot/plot_rec.h"

namespace vrk::plot {

class TPlotOutputSettings {
 public:
  virtual ~TPlotOutputSettings() = default;
  virtual void Assign(const TPlotOutputSettings& source) { *this = source; }

  double SmallestElement = 0;
  bool IsCrossSecDisplayed = false;
  // Colour-table slots of the background (clPlotBackground) and of the
  // boxes behind texts (clHintBoxBg).
  int BackgroundColorIndex = 0;
  int TextgroundColorIndex = 50;
  bool DrawAxes = false;
};

// Progress of a long drawing or picking pass, shown only when the task
// lasts longer than half a second. The clock (milliseconds) and the
// hourglass cursor are injected so the window layer and tests decide them.
class TProgressFuncs {
 public:
  using TOnStartProgress = std::function<void(int max, const std::string& description)>;
  using TOnUpdateProgress = std::function<void(int progress)>;
  using TOnEndProgress = std::function<void()>;
  using TClock = std::function<std::uint32_t()>;
  // Sets the hourglass (true) or restores the cursor remembered (false).
  using TCursorHook = std::function<void(bool busy)>;

  // Any handler may be empty; a null clock uses the steady clock.
  TProgressFuncs(TOnStartProgress start, TOnUpdateProgress update, TOnEndProgress end, TClock clock = {},
                 TCursorHook cursor = {});

  void StartProgress(int max, const std::string& description);
  void SetMax(int max);
  void SetDescription(const std::string& description);
  void UpdateProgress(int progress);
  void EndProgress();
  bool ProgressStarted() const { return FProgressStarted; }

 private:
  void CheckStart();
  void Announce() {
    if (FOnStartProgress) FOnStartProgress(FMaxProgress, FDescription);
  }

  std::string FDescription;
  int FMaxProgress = 0;
  TOnStartProgress FOnStartProgress;
  TOnUpdateProgress FOnUpdateProgress;
  TOnEndProgress FOnEndProgress;
  TClock FClock;
  TCursorHook FCursor;
  bool FDelayStart = false;
  bool FProgressStarted = false;
  std::uint32_t FStartTime = 0;
};

// A group of records built on its own, with its own visibility and changed
// flag; the renderer keeps separate primitive renderers per item.
class TVisualizationItem {
 public:
  TVisualizationItem() = default;
  virtual ~TVisualizationItem() = default;
  TVisualizationItem(const TVisualizationItem&) = delete;
  TVisualizationItem& operator=(const TVisualizationItem&) = delete;

  bool IsChanged() const { return FIsChanged; }
  virtual bool IsVisible() const { return FIsVisible; }
  void SetIsVisible(bool value) { FIsVisible = value; }
  // Handlers called by Invalidate.
  std::vector<std::function<void()>>& OnInvalidated() { return FOnInvalidated; }

  // Marks the records stale and raises OnInvalidated.
  void Invalidate();
  // Builds the records when stale.
  void VisualizeData();
  void ClearPlotRecs() { FPlotRecs.clear(); }
  const std::vector<std::unique_ptr<TPlotRec>>& PlotRecs() const { return FPlotRecs; }
  int PlotRecCount() const { return static_cast<int>(FPlotRecs.size()); }
  // The side that stands for one of the item's own objects in picking: a
  // generic link to "key", made on the first request and the same for the
  // same key while the item lives (a picked record's LinkedItem then names
  // the object it was drawn for). The item owns the sides.
  const T3DElemSide* GetElementSide(const void* key);

 protected:
  virtual void BuildPlotRecs() = 0;

 private:
  // Before the records, which refer to them.
  std::unordered_map<const void*, std::unique_ptr<T3DElemSide>> FElementSides;

 protected:
  std::vector<std::unique_ptr<TPlotRec>> FPlotRecs;

 private:
  bool FIsChanged = true;
  bool FIsVisible = true;
  std::vector<std::function<void()>> FOnInvalidated;
};

}  // namespace vrk::plot
