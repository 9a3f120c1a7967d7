#include "ui/Panel.h"

#include "ui/Properties.h"
#include "ui/Surface.h"

const ui::PropertyTable& TPanel::Properties()
{
    static const ui::PropertyTable table{
        "TPanel",
        &TControl::Properties(),
        &ui::CreateFor<TPanel>,
        {
            ui::Property<TPanel>(
                "BevelOuter", ui::ValueKind::Identifier,
                [](TPanel& p, const ui::LayoutValue& v) {
                    p.SetBevelOuter(ui::EnumValue<TBevelCut>(
                        v.AsIdent(),
                        {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}},
                        "bevel"));
                }),
            // Ctl3D changes the look of a border; a panel's only edge is its
            // bevel.
            ui::NoEffect("Ctl3D", ui::ValueKind::Boolean),
            // A panel here has no caption to show or hide.
            ui::NoEffect("ShowCaption", ui::ValueKind::Boolean),
            // A panel always paints its own colour; it never shows its
            // parent's background through it.
            ui::NoEffect("ParentBackground", ui::ValueKind::Boolean, &ui::IsFalse,
                         "a panel always paints its own colour"),
            // Panels never take the focus.
            ui::NoEffect("TabOrder", ui::ValueKind::Integer),
        },
        {},
    };
    return table;
}

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

void TPanel::SetBevelOuter(TBevelCut value)
{
    BevelOuter = value;
    Invalidate();
}

TRect TPanel::OpaqueRect() const
{
    return LocalRect();
}

void TPanel::Paint(ui::Surface& surface, TPoint origin, const TRect& visible)
{
    surface.Fill(visible, Color());
    if (BevelOuter == bvNone)
        return;
    // A one-pixel bevel: light on the top and left edges, dark on the
    // others for a raised panel, the other way round for a lowered one.
    const TColor light = clWhite;
    const TColor dark = RGBToColor(160, 160, 160);
    const TColor topLeft = BevelOuter == bvRaised ? light : dark;
    const TColor bottomRight = BevelOuter == bvRaised ? dark : light;
    const TRect r = Offset(LocalRect(), origin.X, origin.Y);
    surface.Fill(Intersect({r.Left, r.Top, r.Right, r.Top + 1}, visible), topLeft);
    surface.Fill(Intersect({r.Left, r.Top, r.Left + 1, r.Bottom}, visible), topLeft);
    surface.Fill(Intersect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, visible), bottomRight);
    surface.Fill(Intersect({r.Right - 1, r.Top, r.Right, r.Bottom}, visible), bottomRight);
}
