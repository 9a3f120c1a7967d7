// TPanel: a windowless rectangle of its own colour, with an optional
// one-pixel bevel, that holds other controls.
#pragma once

#include "ui/Control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* owner);

    static const ui::PropertyTable& Properties();
    const ui::PropertyTable& Published() const override { return Properties(); }

    TBevelCut BevelOuter = bvRaised;
    void SetBevelOuter(TBevelCut value);

    TRect OpaqueRect() const override;
    void Paint(ui::Surface&, TPoint origin, const TRect& visible) override;
};
