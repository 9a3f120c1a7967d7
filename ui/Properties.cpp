#include "ui/Properties.h"

namespace ui {

TColor ColorValue(const LayoutValue& value)
{
    if (value.GetKind() == LayoutValue::Kind::Integer)
        return value.AsInt();
    return EnumValue<TColor>(value.AsIdent(),
                             {{"clBlack", clBlack},
                              {"clWhite", clWhite},
                              {"clCream", clCream},
                              {"clBtnFace", clBtnFace},
                              {"clWindowText", clWindowText}},
                             "colour");
}

}  // namespace ui
