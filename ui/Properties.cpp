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

PropertyDef NoEffect(std::string_view name, ValueKind kind, bool (*harmless)(const LayoutValue&),
                     const char* refusal)
{
    return {name, kind, [kind, harmless, refusal](TComponent&, const LayoutValue& value) {
                if (kind == ValueKind::Colour)
                    ColorValue(value);
                if (harmless != nullptr && !harmless(value))
                    throw std::invalid_argument(refusal);
            }};
}

bool IsFalse(const LayoutValue& value)
{
    return !value.AsBool();
}

}  // namespace ui
