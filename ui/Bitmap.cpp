#include "ui/Bitmap.h"

#include <stdexcept>
#include <utility>

#include "ui/BitmapLimit.h"

namespace {

// The store, once the size is known to be one it may be asked for.
ui::PixelStore& CheckedStore(int width, int height, ui::PixelStore& store)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    ui::CheckBitmapSize(width, height);
    return store;
}

}  // namespace

TBitmap::TBitmap(int width, int height, TColor fill, std::unique_ptr<ui::PixelStore> store,
                 std::unique_ptr<ui::TextRenderer> text)
    : Store_(std::move(store)), Text_(std::move(text)),
      Pixels_(CheckedStore(width, height, *Store_), width, height, Store_->Resolve(fill)),
      Canvas_(Pixels_, *Store_, *Text_)
{
}

TBitmap::~TBitmap() = default;
