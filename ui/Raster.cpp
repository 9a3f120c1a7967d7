#include "ui/Raster.h"

#include <stdexcept>
#include <utility>

#include "ui/BitmapLimit.h"

namespace ui {

namespace {

// The store, once the size is known to be one it may be asked for.
PixelStore& CheckedStore(int width, int height, PixelStore& store)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    CheckBitmapSize(width, height);
    return store;
}

}  // namespace

Raster::Raster(int width, int height, TColor fill, std::unique_ptr<PixelStore> store,
               std::unique_ptr<TextRenderer> text)
    : Store_(std::move(store)), Text_(std::move(text)),
      Pixels_(CheckedStore(width, height, *Store_), width, height, Store_->Resolve(fill)),
      Canvas_(Pixels_, *Store_, *Text_)
{
}

Raster::~Raster() = default;

}  // namespace ui
