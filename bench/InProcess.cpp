// In-process figures, each beside the floor it cannot beat, measured in the
// same run:
//
//  - RulerPaint: what FormCreate draws, on the backend's real bitmap, the
//    bitmap's creation included; against one plain fill of a freshly made
//    32-bit bitmap of the same size, the toolkit's own (FreshFill), and against a second
//    fill of memory already touched (TouchedFill, the bandwidth floor).
//    Every repetition finds the label font loaded: the process's first
//    paint, which loads it, is timed once before them (first_paint_ms).
//  - DragMove: one Image1MouseMove through the form's mouse routing, then
//    the platform's repaint of the viewport, at three strip offsets;
//    against copying one viewport-sized rectangle out of a strip-sized
//    bitmap in the screen's 32-bit format, the toolkit's own
//    (ViewportCopy). ViewportRepaint, the repaint alone with nothing
//    moved, shows how much of a move is the platform's repaint.
//  - StripStorage: not a time, the bytes the painted strip's pixels take
//    as the image is at 96 and at 192 DPI, beside those of a 32-bit bitmap
//    of its size.
//
// Every benchmark also checks that it did what it claims (the strip at the
// right offset, the pixels really written) and reports an error otherwise;
// none of them judges a time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "bench/BenchPlatform.h"
#include "ruler/Ruler.h"
#include "ui/Backend.h"
#include "ui/Bitmap.h"

namespace {

constexpr int kDpi = 96;

// A benchmark that did not do what it claims is reported as failed, and the
// program exits non-zero, so that the smoke test catches it.
bool Failed = false;
void Fail(benchmark::State& state, const char* message)
{
    Failed = true;
    state.SkipWithError(message);
}
// Where the drag grabs the strip, in form client pixels: below the label
// band, inside the viewport.
constexpr int kGrabX = 500;
constexpr int kGrabY = 100;

// The image 172 pixels high at 96 DPI, 344 at 192, as the program makes
// it; FormCreate paints the same 172 rows on it.
int StripBitmapHeight(int dpi)
{
    return ruler::kStripHeight * dpi / kDpi;
}

// What FormCreate draws, on the backend's own bitmap.
std::unique_ptr<TBitmap> PaintStrip(int dpi = kDpi)
{
    std::unique_ptr<TBitmap> bitmap =
        ui::System().CreateBitmap(ruler::kStripWidth, StripBitmapHeight(dpi), clCream);
    ruler::PaintRuler(bitmap->Canvas(), ruler::kStripRect);
    return bitmap;
}

// A tick column and the cream between ticks: the drawing happened.
bool Drawn(const TBitmap& bitmap)
{
    return bitmap.Pixel(35990, 100) == clBlack && bitmap.Pixel(35995, 100) == clCream;
}

// The first strip painted in the process, timed by main before any
// benchmark runs (milliseconds).
double FirstPaintMs = 0;

void RulerPaint(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TBitmap> bitmap = PaintStrip();
        state.PauseTiming();
        if (!Drawn(*bitmap))
            Fail(state, "the ruler was not drawn");
        bitmap.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * ruler::kStripWidth * ruler::kStripHeight * 4);
    state.counters["first_paint_ms"] = FirstPaintMs;
}

void FreshFill(benchmark::State& state)
{
    for (auto _ : state) {
        auto bitmap =
            std::make_unique<benchplatform::PlainBitmap>(ruler::kStripWidth, ruler::kStripHeight);
        bitmap->Fill(clCream);
        state.PauseTiming();
        if (bitmap->Pixel(35999, 171) != clCream)
            Fail(state, "the fill did not reach the last pixel");
        bitmap.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * ruler::kStripWidth * ruler::kStripHeight * 4);
}

void TouchedFill(benchmark::State& state)
{
    benchplatform::PlainBitmap bitmap(ruler::kStripWidth, ruler::kStripHeight);
    bitmap.Fill(clBlack);
    bool cream = false;
    for (auto _ : state) {
        // Alternate the colour so that each fill really changes the memory.
        cream = !cream;
        bitmap.Fill(cream ? clCream : clWhite);
        benchmark::ClobberMemory();
    }
    if (bitmap.Pixel(35999, 171) != (cream ? clCream : clWhite))
        Fail(state, "the fill did not reach the last pixel");
    state.SetBytesProcessed(state.iterations() * ruler::kStripWidth * ruler::kStripHeight * 4);
}

// Not a time: the bytes the strip's pixels take once the ruler is painted,
// as the program makes the bitmap at state.range(0) DPI.
void StripStorage(benchmark::State& state)
{
    const int dpi = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::unique_ptr<TBitmap> bitmap = PaintStrip(dpi);
        if (!Drawn(*bitmap)) {
            Fail(state, "the ruler was not drawn on the backend's bitmap");
            break;
        }
        bytes = bitmap->StorageBytes();
    }
    state.counters["storage_bytes"] = static_cast<double>(bytes);
    state.counters["full_colour_bytes"] = static_cast<double>(
        std::size_t{4} * ruler::kStripWidth * static_cast<std::size_t>(StripBitmapHeight(dpi)));
}

// The program's window, made once the way the program makes it, shown.
TForm1& Window()
{
    static TForm1* form = [] {
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(Form1);
        Form1->Show();
        benchplatform::PumpEvents();
        return Form1;
    }();
    return *form;
}

TRect ViewportRect(TForm1& form)
{
    const TPoint origin = form.PanelBase->ClientOrigin();
    return Offset(TRect{0, 0, form.PanelBase->Width(), form.PanelBase->Height()}, origin.X,
                  origin.Y);
}

// state.range(0) is the offset, a negative number of pixels. Each iteration
// moves the strip by one pixel, between that offset and its neighbour inside
// the drag's bounds, so every repaint shows a real move.
void DragMove(benchmark::State& state)
{
    TForm1& form = Window();
    const int offset = static_cast<int>(state.range(0));
    const int neighbour = offset == 0 ? -1 : offset + 1;
    const TRect viewport = ViewportRect(form);

    // Grab the strip and drag it to the offset in one move.
    form.HandleMouseDown(mbLeft, ssLeft, kGrabX, kGrabY);
    form.HandleMouseMove(ssLeft, kGrabX + offset, kGrabY);
    benchplatform::RepaintNow(form, viewport);
    if (form.Panel1->Left() != offset)
        Fail(state, "the drag did not reach the offset");

    bool there = true;
    for (auto _ : state) {
        there = !there;
        form.HandleMouseMove(ssLeft, kGrabX + (there ? offset : neighbour), kGrabY);
        benchplatform::RepaintNow(form, viewport);
    }
    if (form.Panel1->Left() != (there ? offset : neighbour))
        Fail(state, "the strip is not where the pointer left it");

    form.HandleMouseUp(mbLeft, 0, kGrabX, kGrabY);
    form.Panel1->SetLeft(0);
    benchplatform::RepaintNow(form, viewport);
}

// Not a figure of its own: the platform's repaint of the viewport with
// nothing moved, to tell the repaint's share of a drag move from the rest.
void ViewportRepaint(benchmark::State& state)
{
    TForm1& form = Window();
    const TRect viewport = ViewportRect(form);
    for (auto _ : state)
        benchplatform::RepaintNow(form, viewport);
}

// One viewport-sized rectangle copied out of a 32-bit bitmap of the strip's
// size, the toolkit's own, as the screen's format needs it.
void ViewportCopy(benchmark::State& state)
{
    TForm1& form = Window();
    const TRect viewport = ViewportRect(form);
    benchplatform::PlainBitmap strip(ruler::kStripWidth, ruler::kStripHeight);
    strip.Fill(clCream);
    const benchplatform::PlainBitmap::Rows rows = strip.Pixels();
    const int width = viewport.Width();
    const int height = viewport.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> target(rowBytes * height);
    // From the middle of the strip, as the drag at -16000 shows it.
    const std::uint8_t* from = rows.First + 16000 * 4;
    for (auto _ : state) {
        for (int y = 0; y < height; ++y)
            std::memcpy(target.data() + y * rowBytes, from + y * rows.Stride, rowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rowBytes) * height);
}

}  // namespace

BENCHMARK(RulerPaint)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FreshFill)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StripStorage)->Arg(96)->Arg(192)->Iterations(1);
BENCHMARK(TouchedFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DragMove)->Arg(0)->Arg(-16000)->Arg(-35009)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ViewportRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ViewportCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    Application->UseDriver(ui::MakeSystemDriver());
    benchplatform::Initialize();
    // The bitmap's text needs the toolkit up, as in the program.
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The first text a process draws loads the label font and readies its
    // digits, once per run; in the program that is part of start-up, which
    // is measured whole. Without this paint, whichever repetition came first
    // in the shuffled order would carry it, or none would when a window or
    // the storage figure had drawn first, and the spread would measure the
    // order. It is timed and reported on its own.
    {
        const auto started = std::chrono::steady_clock::now();
        const std::unique_ptr<TBitmap> first = PaintStrip();
        FirstPaintMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        if (!Drawn(*first)) {
            std::fprintf(stderr, "bench_inprocess: the first ruler was not drawn\n");
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window made for the drag is still up and the toolkit never ran
    // its loop; the program's own shutdown is not what is measured here
    // (the whole-process figures close the real program and check it ends
    // cleanly), so leave without tearing either down.
    std::fflush(nullptr);
    std::_Exit(Failed ? 1 : 0);
}
