// The drawing as a sequence of canvas operations. The picture test shows the
// result on one surface; this shows the order that makes it the same on
// every surface: the fill first, lines over it, text last and over a clear
// brush.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ruler/Canvas.h"
#include "ruler/Ruler.h"
#include "tests/support/Printers.h"

namespace {

// One drawing call as the surface received it, with the state it read.
struct Op {
    enum Kind { Fill, Line, Text } What;
    TRect Rect;
    TPoint From, To;
    TColor Colour = 0;
    std::string Label;
    TFont Font;
    TBrushStyle BrushStyle = bsSolid;

    friend bool operator==(const Op&, const Op&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Op& op)
    {
        switch (op.What) {
        case Fill:
            return os << "FillRect(" << op.Rect.Left << ", " << op.Rect.Top << ", "
                      << op.Rect.Right << ", " << op.Rect.Bottom << ") colour 0x" << std::hex
                      << op.Colour << std::dec;
        case Line:
            return os << "line (" << op.From.X << ", " << op.From.Y << ") to (" << op.To.X
                      << ", " << op.To.Y << ") colour 0x" << std::hex << op.Colour << std::dec;
        case Text:
            return os << "TextOut(" << op.From.X << ", " << op.From.Y << ", \"" << op.Label
                      << "\") font {0x" << std::hex << op.Font.Color << std::dec << ", \""
                      << op.Font.Name << "\", " << op.Font.Size << ", pitch " << op.Font.Pitch
                      << "} brush style " << op.BrushStyle;
        }
        return os;
    }
};

Op FillOp(TRect r, TColor c) { return {Op::Fill, r, {}, {}, c, {}, {}, bsSolid}; }
Op LineOp(TPoint a, TPoint b) { return {Op::Line, {}, a, b, 0x000000, {}, {}, bsSolid}; }
Op TextOp(TPoint at, std::string s, TFont f, TBrushStyle b)
{
    return {Op::Text, {}, at, {}, 0, std::move(s), std::move(f), b};
}

class RecordingCanvas : public TCanvas {
public:
    std::vector<Op> Ops;

protected:
    void DoFillRect(const TRect& rect, TColor colour) override
    {
        Ops.push_back(FillOp(rect, colour));
    }
    void DoLine(TPoint from, TPoint to, TColor colour) override
    {
        Op op = LineOp(from, to);
        op.Colour = colour;
        Ops.push_back(op);
    }
    void DoTextOut(TPoint at, const std::string& text) override
    {
        Ops.push_back(TextOp(at, text, Font, Brush.Style));
    }
};

TEST(RulerSequence, FillThenFrameBaselineTicksAndLabelsInThatOrder)
{
    RecordingCanvas canvas;
    // Nothing of the text state may be left to chance: start from another.
    canvas.Font = TFont{0x123456, "Some Other Face", 13, fpVariable};
    canvas.Brush.Color = clWhite;

    ruler::PaintRuler(canvas, TRect{0, 0, 36000, 172});

    const TFont labelFont{0x000000, "Ms Sans Serif", 8, fpFixed};
    std::vector<Op> expected{
        FillOp({0, 0, 36000, 172}, 0xF0FBFF),
        LineOp({0, 0}, {36000, 0}),
        LineOp({36000, 0}, {36000, 171}),
        LineOp({36000, 171}, {0, 171}),
        LineOp({0, 171}, {0, 0}),
        LineOp({0, 13}, {36000, 13}),
    };
    for (int a = 10; a <= 36000; a += 10)
        expected.push_back(LineOp({a, 13}, {a, 172}));
    for (int v = 0; v <= 36000; v += 50)
        expected.push_back(TextOp({v - 10, 1}, std::to_string(v), labelFont, bsClear));
    ASSERT_EQ(expected.size(), 1u + 4u + 1u + 3600u + 721u);

    const auto [got, want] =
        std::mismatch(canvas.Ops.begin(), canvas.Ops.end(), expected.begin(), expected.end());
    if (got != canvas.Ops.end() || want != expected.end()) {
        const auto at = got - canvas.Ops.begin();
        ADD_FAILURE() << "operation " << at << " of " << canvas.Ops.size() << " is "
                      << (got != canvas.Ops.end() ? ::testing::PrintToString(*got) : "missing")
                      << ",\n expected "
                      << (want != expected.end() ? ::testing::PrintToString(*want) : "nothing");
    }
    EXPECT_EQ(canvas.Ops.size(), expected.size());

    // What the drawing leaves behind for anyone drawing after it.
    EXPECT_EQ(canvas.Brush.Style, bsClear);
    EXPECT_EQ(canvas.Font, labelFont);
    EXPECT_EQ(canvas.PenPos(), (TPoint{36000, 172}));
}

}  // namespace
