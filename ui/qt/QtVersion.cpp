#include "ui/qt/QtVersion.h"

#include <QLibraryInfo>
#include <QVersionNumber>

namespace ui::qt {

bool RunningQtBefore(int major, int minor)
{
    return QLibraryInfo::version() < QVersionNumber(major, minor);
}

}  // namespace ui::qt
