#include "app/Unit1Layout.h"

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
                                {"AccessibleName", "Ruler"},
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
                {"AccessibleName", "Ruler position"},
            },
            {{"OnScroll", "ScrollBar1Scroll"}},
            {},
        },
    },
};

}  // namespace

const ui::LayoutNode& TForm1Layout()
{
    return Layout;
}
