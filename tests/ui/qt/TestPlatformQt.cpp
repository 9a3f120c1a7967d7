// The test platform on Qt: error boxes are QMessageBoxes, spotted as they
// are shown and closed from a zero-length timer that the box's own modal
// loop runs.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <stdexcept>

#include "tests/ui/TestPlatform.h"
#include "ui/Driver.h"
#include "ui/qt/QtForm.h"

namespace {

class ErrorBoxWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QPointer<QMessageBox> guard(box);
                // Closing right here would end the box before its modal
                // loop has started; the timer runs inside that loop.
                QTimer::singleShot(0, box, [guard] {
                    if (!guard || !guard->isVisible())
                        return;
                    const std::string text = guard->text().toStdString();
                    testplatform::detail::ErrorBoxSeen(text);
                    guard->done(QMessageBox::Ok);
                });
            }
        }
        return false;
    }
};

ErrorBoxWatch* Watch = nullptr;

QWidget& WindowOf(TForm& form)
{
    if (form.Peer() == nullptr)
        throw std::logic_error("the form has no native window");
    return *ui::qt::WidgetOf(*form.Peer());
}

}  // namespace

int testplatform::RunTests(const std::function<int()>& tests)
{
    return tests();
}

void testplatform::Initialize()
{
    if (Watch != nullptr)
        return;
    if (qApp == nullptr)
        throw std::logic_error("Application->Initialize() must come first");
    Watch = new ErrorBoxWatch(qApp);
    qApp->installEventFilter(Watch);
}

void testplatform::PumpEvents()
{
    // Posted deferred deletes and events posted while handling others are
    // delivered too: a couple of rounds settle what is queued now.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void testplatform::Post(std::function<void()> callback)
{
    QTimer::singleShot(0, qApp, std::move(callback));
}

bool testplatform::IsShown(TForm& form)
{
    return WindowOf(form).isVisible();
}

testplatform::ClientSize testplatform::NativeClientSize(TForm& form)
{
    const QWidget& window = WindowOf(form);
    return {window.width(), window.height()};
}
