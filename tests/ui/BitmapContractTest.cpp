// The canvas contract on the backend's own bitmap, the one TImage draws on.
#include <memory>

#include "tests/support/CanvasContract.h"
#include "ui/Backend.h"

namespace {

class BackendSurface final : public ContractSurface {
public:
    BackendSurface(int width, int height)
        : Bitmap_(ui::backend::CreateBitmap(width, height, clWhite, 96))
    {
    }

    TCanvas& Canvas() override { return Bitmap_->Canvas(); }
    TColor Pixel(int x, int y) override { return Bitmap_->Pixel(x, y); }
    int Width() const override { return Bitmap_->Width(); }
    int Height() const override { return Bitmap_->Height(); }

private:
    std::unique_ptr<TBitmap> Bitmap_;
};

std::unique_ptr<ContractSurface> MakeBackendSurface(int width, int height)
{
    return std::make_unique<BackendSurface>(width, height);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(BackendBitmap, CanvasContract,
                         ::testing::Values(ContractSurfaceFactory(MakeBackendSurface)));
INSTANTIATE_TEST_SUITE_P(BackendBitmap, CanvasTextContract,
                         ::testing::Values(ContractSurfaceFactory(MakeBackendSurface)));
