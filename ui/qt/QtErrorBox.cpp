#include "ui/qt/QtErrorBox.h"

#include <QMessageBox>

#include "ui/qt/StandardError.h"
#include "ui/qt/X11Window.h"

namespace {

// Error boxes whose modal loop is running.
int OpenErrorBoxes = 0;

}  // namespace

bool ui::qt::ErrorBoxOpen()
{
    return OpenErrorBoxes > 0;
}

void ui::qt::ShowErrorBox(const std::string& title, const std::string& message)
{
    // On standard error as well: it reaches the user even where the box
    // cannot be shown or read (no memory left for it, the display gone).
    ui::qt::TellOnStandardError(message);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(message), QMessageBox::Ok);
    box.winId();  // its native window made now, to carry the icon when shown
    ui::qt::SetProgramIcon(box);
    ++OpenErrorBoxes;
    box.exec();
    --OpenErrorBoxes;
}
