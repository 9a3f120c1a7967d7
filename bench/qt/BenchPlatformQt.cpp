#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <malloc.h>

#include "bench/BenchPlatform.h"
#include "ui/Driver.h"
#include "ui/Forms.h"
#include "ui/qt/QtConversions.h"
#include "ui/qt/QtForm.h"

namespace benchplatform {

void Initialize()
{
    // Headless: the offscreen platform paints into memory like a real one
    // but needs no X server.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program makes its one strip bitmap on a fresh heap, so the pages
    // are new to the process. glibc raises its mmap threshold after the
    // first large free and would then hand later iterations memory that is
    // already mapped and touched. Fixed at glibc's starting value, the one
    // the program's first large block meets, it keeps every block of
    // 128 KiB or more (the strip's 756 KB of bits among them) a fresh
    // mapping, as in the program.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
}

struct PlainBitmap::Impl {
    QImage Image;
};

PlainBitmap::PlainBitmap(int width, int height)
    : Impl_(new Impl{QImage(width, height, QImage::Format_RGB32)})
{
}

PlainBitmap::~PlainBitmap()
{
    delete Impl_;
}

void PlainBitmap::Fill(TColor color)
{
    Impl_->Image.fill(ui::qt::ToRgb(color));
}

TColor PlainBitmap::Pixel(int x, int y) const
{
    return ui::qt::FromRgb(Impl_->Image.pixel(x, y));
}

PlainBitmap::Rows PlainBitmap::Pixels() const
{
    return {Impl_->Image.constBits(), static_cast<std::ptrdiff_t>(Impl_->Image.bytesPerLine())};
}

void RepaintNow(TForm& form, const TRect& clientRect)
{
    QWidget* window = ui::qt::WidgetOf(*form.Peer());
    window->repaint(ui::qt::ToQRect(clientRect));
}

void PumpEvents()
{
    QCoreApplication::processEvents();
}

}  // namespace benchplatform
