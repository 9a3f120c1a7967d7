#include "ui/qt/QtBitmap.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ui/BitmapLimit.h"
#include "ui/Driver.h"
#include "ui/qt/QtConversions.h"

namespace ui::qt {

namespace {

// Rows of a two-colour bitmap made 32-bit at a time for a paint.
constexpr int kShownBandRows = 16;

constexpr PixelFormat kFormat{0xFF000000u};

struct FreeBits {
    void operator()(std::uint8_t* bits) const { std::free(bits); }
};

// Two-colour pixels in memory of its own (zeroed, so a fresh bitmap is all
// slot 0 without a write); 32-bit pixels in a QImage once promoted.
class QtPixelStore final : public PixelStore {
public:
    QtPixelStore() { MadeObjects<QtPixelStore>::Add(*this); }
    ~QtPixelStore() override { MadeObjects<QtPixelStore>::Remove(*this); }
    QtPixelStore(const QtPixelStore&) = delete;
    QtPixelStore& operator=(const QtPixelStore&) = delete;

    void Draw(QPainter& painter, QPoint at, const QRect& source) const
    {
        if (Promoted_) {
            painter.drawImage(at, FullImage_, source);
            return;
        }
        // Only the rectangle being shown is made 32-bit, a band of rows at a
        // time, into a buffer kept from one paint to the next; the raster
        // engine has drawn a band before the next one is expanded.
        const int band = std::min(source.height(), kShownBandRows);
        if (Shown_.width() < source.width() || Shown_.height() < band)
            Shown_ = QImage(std::max(Shown_.width(), source.width()),
                            std::max(Shown_.height(), band), QImage::Format_RGB32);
        if (Shown_.isNull())
            return;
        const PixelRows rows{reinterpret_cast<std::uint32_t*>(Shown_.bits()),
                             static_cast<std::ptrdiff_t>(Shown_.bytesPerLine())};
        for (int top = 0; top < source.height(); top += band) {
            const int height = std::min(band, source.height() - top);
            const TRect rect{source.left(), source.top() + top, source.left() + source.width(),
                             source.top() + top + height};
            ExpandBits(Rows_, rect, kFormat.Of(Slots_[0]), kFormat.Of(Slots_[1]), rows);
            painter.drawImage(QPoint(at.x(), at.y() + top), Shown_,
                              QRect(0, 0, source.width(), height));
        }
    }

    TColor Resolve(TColor color) const override { return FromRgb(ToRgb(color)); }
    PixelFormat Format() const override { return kFormat; }

    BitRows MakeTwoColour(int width, int height) override
    {
        const auto bytes =
            static_cast<std::size_t>(BitStride(width)) * static_cast<std::size_t>(height);
        if (bytes > 0) {
            Bits_.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
            if (!Bits_)
                CannotMakeBitmap(width, height);
        }
        Rows_ = {Bits_.get(), BitStride(width)};
        return Rows_;
    }

    void SlotsChanged(TColor slot0, TColor slot1) override
    {
        Slots_[0] = slot0;
        Slots_[1] = slot1;
    }

    PixelRows MakeFullColour(int width, int height) override
    {
        FullImage_ = QImage(width, height, QImage::Format_RGB32);
        if (FullImage_.isNull())
            CannotMakeBitmap(width, height);
        return {reinterpret_cast<std::uint32_t*>(FullImage_.bits()),
                static_cast<std::ptrdiff_t>(FullImage_.bytesPerLine())};
    }

    void DropBits() override
    {
        Bits_.reset();
        Rows_ = {};
        Promoted_ = true;
    }

private:
    std::unique_ptr<std::uint8_t, FreeBits> Bits_;
    BitRows Rows_;
    TColor Slots_[2] = {};
    bool Promoted_ = false;
    QImage FullImage_;
    mutable QImage Shown_;
};

// Text in a QFont resolved once per font, drawn on a QImage scratch.
class QtTextRenderer final : public TextRenderer {
public:
    TRect Bounds(TPoint at, const std::string& text, const TFont& font) override
    {
        MadeFont& made = Made(font);
        const QString label = ToQString(text);
        const QFontMetrics& metrics = made.Metrics;
        // The character cells (a solid brush fills them) and the glyphs'
        // ink, which may overhang the cells, with pixels to spare. Unshaped
        // text sets each character at the sum of the advances before it, so
        // the ink is found from each character's own box, measured once per
        // font, rather than by laying out every label again.
        QRect all(at.X, at.Y, 0, metrics.height());
        int pen = 0;
        for (const QChar c : label) {
            if (c.isSurrogate()) {
                const QRect cells(at.X, at.Y, metrics.horizontalAdvance(label), metrics.height());
                all = cells.united(
                    metrics.boundingRect(label).translated(at.X, at.Y + metrics.ascent()));
                pen = 0;
                break;
            }
            auto found = made.Chars.find(c.unicode());
            if (found == made.Chars.end())
                found = made.Chars
                            .emplace(c.unicode(),
                                     CharBox{metrics.horizontalAdvance(c), metrics.boundingRect(c)})
                            .first;
            all = all.united(found->second.Ink.translated(at.X + pen, at.Y + metrics.ascent()));
            pen += found->second.Advance;
        }
        all = all.united(QRect(at.X, at.Y, pen, metrics.height()));
        const int spare = 2 + static_cast<int>(label.size()) / 2;
        all.adjust(-spare, -spare, spare, spare);
        return {all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
    }

    PixelRows Scratch(int width, int height) override
    {
        if (Scratch_.width() < width || Scratch_.height() < height) {
            Painter_.reset();
            Scratch_ = QImage(std::max(Scratch_.width(), width),
                              std::max(Scratch_.height(), height), QImage::Format_RGB32);
            if (Scratch_.isNull())
                throw NoScratch{};
            ScratchRows_ = {reinterpret_cast<std::uint32_t*>(Scratch_.bits()),
                            static_cast<std::ptrdiff_t>(Scratch_.bytesPerLine())};
        }
        return ScratchRows_;
    }

    void Render(TPoint at, const std::string& text, const TFont& font, TColor ink,
                const TBrush& brush) override
    {
        const MadeFont& made = Made(font);
        // One painter serves label after label on the scratch (the raster
        // engine writes its pixels at once); it ends when the scratch or the
        // font changes.
        if (!Painter_) {
            Painter_ = std::make_unique<QPainter>(&Scratch_);
            Painter_->setFont(made.QtFont);
        }
        QPainter& painter = *Painter_;
        const QString label = ToQString(text);
        const QFontMetrics& metrics = made.Metrics;
        if (brush.Style != bsClear)
            painter.fillRect(at.X, at.Y, metrics.horizontalAdvance(label), metrics.height(),
                             ToQColor(brush.Color));
        painter.setPen(ToQColor(ink));
        painter.drawText(at.X, at.Y + metrics.ascent(), label);
    }

    std::int64_t Advance(const std::string& text, const TFont& font) override
    {
        return std::llround(QFontMetricsF(Made(font).QtFont).horizontalAdvance(ToQString(text)) *
                            64);
    }

private:
    struct CharBox {
        int Advance;
        QRect Ink;  // relative to the pen on the baseline
    };
    struct MadeFont {
        TFont Font;
        QFont QtFont;
        QFontMetrics Metrics;
        std::unordered_map<char16_t, CharBox> Chars;
    };

    QImage Scratch_;
    PixelRows ScratchRows_;
    std::unique_ptr<QPainter> Painter_;  // declared after the image it paints on
    std::optional<MadeFont> Made_;

    static QString ToQString(const std::string& text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    MadeFont& Made(const TFont& font)
    {
        if (!Made_ || !SameFace(Made_->Font, font)) {
            // Resolving a font is the costly part of a label; a row of labels
            // in one font resolves it once.
            const QFont qtFont = ToQFont(font, kBitmapDpi);
            Painter_.reset();
            Made_.emplace(MadeFont{font, qtFont, QFontMetrics(qtFont), {}});
        }
        return *Made_;
    }
};

}  // namespace

void DrawBitmap(QPainter& painter, QPoint at, const TBitmap& bitmap, const QRect& source)
{
    // A bitmap another backend made has nothing here to show.
    if (const QtPixelStore* store = MadeObjects<QtPixelStore>::Find(bitmap.Store()))
        store->Draw(painter, at, source);
}

std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TColor fill)
{
    return std::make_unique<TBitmap>(width, height, fill, std::make_unique<QtPixelStore>(),
                                     std::make_unique<QtTextRenderer>());
}

}  // namespace ui::qt
