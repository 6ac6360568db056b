#include "views/gui/delayed_view_close.h"

#include <QMetaObject>

namespace vrk::views::gui {

void DelayedCloseView(QObject* context, TOutputViewList& list, const TMDIViewBase* view) {
  QMetaObject::invokeMethod(
      context,
      [&list, view] {
        // The view may have gone meanwhile: the address is only compared.
        const int index = list.IndexOfView(view);
        if (index >= 0) list.Close(list.Views(index));
      },
      Qt::QueuedConnection);
}

}  // namespace vrk::views::gui
