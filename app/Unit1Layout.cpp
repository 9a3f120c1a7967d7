// The stored layout of TForm1, in 96-DPI pixels, and the names it binds.
#include "app/Unit1.h"

namespace {

using ui::Ident;
using ui::IdentSet;

const ui::LayoutNode Layout{
    "Form1",
    "TForm1",
    {
        {"BorderStyle", Ident{"bsSingle"}},
        {"Caption", "Form1"},
        {"ClientHeight", 195},
        {"ClientWidth", 994},
        {"Color", Ident{"clBtnFace"}},
        {"DoubleBuffered", true},
        {"Font.Charset", Ident{"DEFAULT_CHARSET"}},
        {"Font.Color", Ident{"clWindowText"}},
        {"Font.Height", -11},
        {"Font.Name", "Tahoma"},
        {"Font.Style", IdentSet{}},
        {"Position", Ident{"poDefaultPosOnly"}},
        {"PixelsPerInch", 96},
    },
    {{"OnCreate", "FormCreate"}},
    {
        {
            "PanelBase",
            "TPanel",
            {
                {"Left", 0},
                {"Top", 0},
                {"Width", 991},
                {"Height", 172},
                {"Anchors", IdentSet{{"akLeft", "akTop", "akRight"}}},
                {"BevelOuter", Ident{"bvNone"}},
                {"Color", 14273736},
                {"Ctl3D", false},
                {"DoubleBuffered", true},
                {"ParentBackground", false},
                {"ShowCaption", false},
                {"TabOrder", 0},
            },
            {},
            {
                {
                    "Panel1",
                    "TPanel",
                    {
                        {"Left", 0},
                        {"Top", 0},
                        {"Width", 991},
                        {"Height", 172},
                        {"Anchors", IdentSet{{"akLeft", "akTop", "akRight"}}},
                        {"BevelOuter", Ident{"bvNone"}},
                        {"Color", Ident{"clCream"}},
                        {"Ctl3D", false},
                        {"DoubleBuffered", true},
                        {"ParentBackground", false},
                        {"ShowCaption", false},
                        {"TabOrder", 0},
                    },
                    {},
                    {
                        {
                            "Image1",
                            "TImage",
                            {
                                {"Left", 0},
                                {"Top", 0},
                                {"Width", 991},
                                {"Height", 172},
                                {"Anchors", IdentSet{{"akLeft", "akTop", "akRight"}}},
                                {"Center", false},
                                {"Stretch", false},
                            },
                            {
                                {"OnMouseDown", "Image1MouseDown"},
                                {"OnMouseMove", "Image1MouseMove"},
                                {"OnMouseUp", "Image1MouseUp"},
                            },
                            {},
                        },
                    },
                },
            },
        },
        {
            "ScrollBar1",
            "TScrollBar",
            {
                {"Left", 2},
                {"Top", 174},
                {"Width", 984},
                {"Height", 17},
                {"Kind", Ident{"sbHorizontal"}},
                {"Max", 36000},
                {"Min", 0},
                {"Position", 0},
                {"SmallChange", 10},
                {"LargeChange", 50},
                {"PageSize", 0},
                {"TabOrder", 1},
                {"Anchors", IdentSet{{"akLeft", "akTop"}}},
            },
            {{"OnScroll", "ScrollBar1Scroll"}},
            {},
        },
    },
};

}  // namespace

template <>
const ui::FormClass<TForm1>& ui::FormClassOf<TForm1>()
{
    static const FormClass<TForm1> cls{
        "TForm1",
        &Layout,
        {
            {"PanelBase", &TForm1::PanelBase},
            {"Panel1", &TForm1::Panel1},
            {"Image1", &TForm1::Image1},
            {"ScrollBar1", &TForm1::ScrollBar1},
        },
        {
            {"FormCreate", &TForm1::FormCreate},
            {"Image1MouseDown", &TForm1::Image1MouseDown},
            {"Image1MouseMove", &TForm1::Image1MouseMove},
            {"Image1MouseUp", &TForm1::Image1MouseUp},
            {"ScrollBar1Scroll", &TForm1::ScrollBar1Scroll},
        },
    };
    return cls;
}
