// A stored layout that names something that does not exist must fail when
// it is loaded, and say what and where, rather than load as less than it
// says.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Forms.h"

namespace {

// Target of the loads below. The fields begin null and the counters at zero, so a test can tell a
// field that was bound, or a handler that ran, from one that was not.
class TBindingForm : public TForm {
public:
    using TForm::TForm;

    TPanel* Box = nullptr;
    TImage* Picture = nullptr;
    TScrollBar* Bar = nullptr;

    // The three handlers have different parameter lists on purpose: HandlerOfAnotherEventsShape
    // puts BarScroll on a mouse event and expects the load to refuse it.
    void FormCreate(TObject*) { ++Created; }
    void PictureMouseDown(TObject*, TMouseButton, TShiftState, int, int) { ++Pressed; }
    void BarScroll(TObject*, TScrollCode, int&) { ++Scrolled; }

    int Created = 0;
    int Pressed = 0;
    int Scrolled = 0;
};

using ui::Ident;
using ui::IdentSet;

// Returned by value, so each test gets a tree of its own to alter and no case sees another's
// damage. The order of the children matters: BoxNode, PictureNode and BarNode find them by index.
ui::LayoutNode ProbeLayout()
{
    return {
        "Probe",
        "TBindingForm",
        {{"Caption", "Probe"}, {"ClientWidth", 300}, {"ClientHeight", 200}},
        {{"OnCreate", "FormCreate"}},
        {
            {"Box",
             "TPanel",
             {{"Left", 0}, {"Top", 0}, {"Width", 300}, {"Height", 150}, {"Color", 14273736}},
             {},
             {
                 {"Picture",
                  "TImage",
                  {{"Width", 300}, {"Height", 150}},
                  {{"OnMouseDown", "PictureMouseDown"}},
                  {}},
             }},
            {"Bar",
             "TScrollBar",
             {{"Left", 0}, {"Top", 160}, {"Width", 300}, {"Height", 17}, {"Max", 100}},
             {{"OnScroll", "BarScroll"}},
             {}},
        },
    };
}

// Ties the names used in the layout to members of TBindingForm. The layout is handed over as a
// pointer, so the tests keep it in a local declared before the class, which outlives it.
ui::FormClass<TBindingForm> ProbeClass(const ui::LayoutNode* layout)
{
    return {
        "TBindingForm",
        layout,
        {
            {"Box", &TBindingForm::Box},
            {"Picture", &TBindingForm::Picture},
            {"Bar", &TBindingForm::Bar},
        },
        {
            {"FormCreate", &TBindingForm::FormCreate},
            {"PictureMouseDown", &TBindingForm::PictureMouseDown},
            {"BarScroll", &TBindingForm::BarScroll},
        },
    };
}

// These return references into the tree passed in, so a change made through them alters that
// layout itself. Adding a child before Box or Bar, or before Picture inside Box, would make them
// point at the wrong node.
ui::LayoutNode& BoxNode(ui::LayoutNode& form) { return form.Children[0]; }
ui::LayoutNode& PictureNode(ui::LayoutNode& form) { return form.Children[0].Children[0]; }
ui::LayoutNode& BarNode(ui::LayoutNode& form) { return form.Children[1]; }

// One way to spoil an intact layout. Break gets the tree from ProbeLayout and should put a single
// fault in it, so that the error can have no other cause.
struct BrokenLayout {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* Name;
    std::function<void(ui::LayoutNode&)> Break;
    // What the message must mention so that the author can find the fault.
    std::vector<std::string> Mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenLayout. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenLayout& c, std::ostream* os) { *os << c.Name; }

class LayoutLoadError : public ::testing::TestWithParam<BrokenLayout> {};

TEST_P(LayoutLoadError, IsALayoutErrorNamingTheFault)
{
    ui::LayoutNode layout = ProbeLayout();
    GetParam().Break(layout);
    const auto cls = ProbeClass(&layout);

    TComponent owner(nullptr);
    auto* form = TComponent::Create<TBindingForm>(&owner);
    // Caught by hand because the text is examined as well as the type. An exception of another
    // type is not caught here and fails the test.
    try {
        form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });
        // FAIL returns from the test at once, so the check of Created below is reached just when a
        // LayoutError was caught.
        FAIL() << "the layout loaded";
    } catch (const ui::LayoutError& e) {
        const std::string message = e.what();
        // Each mention is looked for separately, so the wording and order of the message are free.
        // For HandlerThatDoesNotExist it must contain Bar, OnScroll and BarScrolled somewhere.
        for (const auto& mention : GetParam().Mentions)
            EXPECT_NE(message.find(mention), std::string::npos)
                << "'" << message << "' does not mention '" << mention << "'";
    }
    // Nothing of a layout that failed may run as if it had loaded.
    EXPECT_EQ(form->Created, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, LayoutLoadError,
    ::testing::Values(
        BrokenLayout{"HandlerThatDoesNotExist",
                     [](ui::LayoutNode& l) { BarNode(l).Events[0].Handler = "BarScrolled"; },
                     {"Bar", "OnScroll", "BarScrolled"}},
        BrokenLayout{"FormHandlerThatDoesNotExist",
                     [](ui::LayoutNode& l) { l.Events[0].Handler = "FormShow"; },
                     {"Probe", "OnCreate", "FormShow"}},
        BrokenLayout{"UnknownProperty",
                     [](ui::LayoutNode& l) { BoxNode(l).Properties.push_back({"Colour", 0}); },
                     {"Box", "Colour"}},
        BrokenLayout{"UnknownFormProperty",
                     [](ui::LayoutNode& l) { l.Properties.push_back({"AlphaBlend", true}); },
                     {"AlphaBlend"}},
        BrokenLayout{"PropertyOfTheWrongKind",
                     [](ui::LayoutNode& l) { BarNode(l).Properties.push_back({"Max", "many"}); },
                     {"Bar", "Max"}},
        BrokenLayout{"UnknownIdentifierValue",
                     [](ui::LayoutNode& l) {
                         // Appended, not replaced: Box now has Color twice, first 14273736 and
                         // then clMauve. As the message must name clMauve, a valid first value
                         // must not hide a bad later one. The second Max in PropertyOfTheWrongKind
                         // works the same way.
                         BoxNode(l).Properties.push_back({"Color", Ident{"clMauve"}});
                     },
                     {"Box", "Color", "clMauve"}},
        BrokenLayout{"UnknownClass",
                     [](ui::LayoutNode& l) { BarNode(l).ClassName = "TTrackBar"; },
                     {"Bar", "TTrackBar"}},
        BrokenLayout{"EventTheComponentDoesNotHave",
                     [](ui::LayoutNode& l) {
                         // BarScroll is a handler the form does have, so the fault lies in the
                         // event alone.
                         BoxNode(l).Events.push_back({"OnScroll", "BarScroll"});
                     },
                     {"Box", "OnScroll"}},
        BrokenLayout{"HandlerOfAnotherEventsShape",
                     [](ui::LayoutNode& l) { PictureNode(l).Events[0].Handler = "BarScroll"; },
                     {"Picture", "OnMouseDown", "BarScroll"}},
        BrokenLayout{"FieldWithNoComponent",
                     [](ui::LayoutNode& l) { PictureNode(l).Name = "Picture2"; },
                     {"Picture"}},
        BrokenLayout{"ComponentOfAnotherClassThanItsField",
                     [](ui::LayoutNode& l) { BarNode(l).ClassName = "TPanel"; },
                     {"Bar"}},
        // Settings without effect here load only at values where that holds.
        BrokenLayout{"PanelShowingItsParentsBackground",
                     [](ui::LayoutNode& l) {
                         // The same property set to false loads in
                         // SettingsWithoutEffectLoadWhereTheyChangeNothing, so it is the value
                         // that is refused here, not the name.
                         BoxNode(l).Properties.push_back({"ParentBackground", true});
                     },
                     {"Box", "ParentBackground"}},
        BrokenLayout{"VerticalScrollBar",
                     [](ui::LayoutNode& l) {
                         // The counterpart sbHorizontal is accepted in the last test of this suite
                         // of layouts.
                         BarNode(l).Properties.push_back({"Kind", Ident{"sbVertical"}});
                     },
                     {"Bar", "Kind"}},
        BrokenLayout{"StretchedImage",
                     [](ui::LayoutNode& l) { PictureNode(l).Properties.push_back({"Stretch", true}); },
                     {"Picture", "Stretch"}},
        BrokenLayout{"DesignedFormPosition",
                     [](ui::LayoutNode& l) { l.Properties.push_back({"Position", Ident{"poDesigned"}}); },
                     {"Probe", "Position"}},
        BrokenLayout{"BoldFormFont",
                     [](ui::LayoutNode& l) {
                         // An empty set is accepted for this property below; one style in it is
                         // enough to make the load fail.
                         l.Properties.push_back({"Font.Style", IdentSet{{"fsBold"}}});
                     },
                     {"Font.Style"}},
        BrokenLayout{"FontColourThatNamesNothing",
                     [](ui::LayoutNode& l) {
                         l.Properties.push_back({"Font.Color", Ident{"clMauve"}});
                     },
                     {"Font.Color", "clMauve"}},
        BrokenLayout{"SettingWithoutEffectOfTheWrongKind",
                     [](ui::LayoutNode& l) { BoxNode(l).Properties.push_back({"DoubleBuffered", 1}); },
                     {"Box", "DoubleBuffered"}},
        BrokenLayout{"SettingWithoutEffectOnAClassWithoutIt",
                     [](ui::LayoutNode& l) { PictureNode(l).Properties.push_back({"Ctl3D", false}); },
                     {"Picture", "Ctl3D"}},
        BrokenLayout{"UnknownBevel",
                     [](ui::LayoutNode& l) {
                         BoxNode(l).Properties.push_back({"BevelOuter", Ident{"bvSpace"}});
                     },
                     {"Box", "BevelOuter", "bvSpace"}}),
    [](const ::testing::TestParamInfo<BrokenLayout>& paramInfo) { return paramInfo.param.Name; });

// The same layout, unbroken, loads with every field and handler bound: the
// errors above come from what each case breaks.
TEST(LayoutLoad, IntactLayoutBindsEveryFieldAndHandler)
{
    const ui::LayoutNode layout = ProbeLayout();
    const auto cls = ProbeClass(&layout);
    TComponent owner(nullptr);
    auto* form = TComponent::Create<TBindingForm>(&owner);
    // Loading runs inside CreateFromLayout, and by the time that returns FormCreate has run once,
    // which Created confirms further down.
    form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });

    ASSERT_NE(form->Box, nullptr);
    ASSERT_NE(form->Picture, nullptr);
    ASSERT_NE(form->Bar, nullptr);
    // Parents follow the nesting of the layout: Picture is listed under Box, Bar directly under
    // the form.
    EXPECT_EQ(form->Picture->Parent(), form->Box);
    EXPECT_EQ(form->Bar->Parent(), form);
    EXPECT_EQ(form->Caption(), "Probe");
    EXPECT_EQ(form->Created, 1);

    // Box starts at 0, 0 and Picture is as large as Box, 300 by 150, so the point 10, 30 is on the
    // picture and its OnMouseDown is the one counted. The release ends the capture that the press
    // began.
    form->HandleMouseDown(mbLeft, ssLeft, 10, 30);
    form->HandleMouseUp(mbLeft, 0, 10, 30);
    EXPECT_EQ(form->Pressed, 1);
    form->Bar->Scroll(scLineDown);
    EXPECT_EQ(form->Scrolled, 1);
}

// Settings that change nothing here load at every value where that holds,
// and leave the components as the rest of the layout makes them.
TEST(LayoutLoad, SettingsWithoutEffectLoadWhereTheyChangeNothing)
{
    ui::LayoutNode layout = ProbeLayout();
    // Both values go into one layout, so each of these names occurs twice on its node, false and
    // then true, and neither occurrence may be refused.
    for (const bool on : {false, true}) {
        for (const char* name : {"DoubleBuffered", "Ctl3D", "ShowCaption"})
            BoxNode(layout).Properties.push_back({name, on});
        BarNode(layout).Properties.push_back({"DoubleBuffered", on});
    }
    BoxNode(layout).Properties.push_back({"ParentBackground", false});
    BoxNode(layout).Properties.push_back({"TabOrder", 0});
    // The tab orders 0 and 1 agree with the order in which Box and Bar are listed.
    BarNode(layout).Properties.push_back({"TabOrder", 1});
    BarNode(layout).Properties.push_back({"Kind", Ident{"sbHorizontal"}});
    for (const char* name : {"Stretch", "Center", "Proportional"})
        PictureNode(layout).Properties.push_back({name, false});
    // Names with a dot are single property names of the form node, not children of it. For most of
    // these, the suite above has a value that is refused, such as fsBold or poDesigned.
    layout.Properties.insert(layout.Properties.end(),
                             {{"Position", Ident{"poDefaultPosOnly"}},
                              {"Font.Name", "Tahoma"},
                              {"Font.Height", -11},
                              {"Font.Color", Ident{"clWindowText"}},
                              {"Font.Charset", Ident{"DEFAULT_CHARSET"}},
                              {"Font.Style", IdentSet{}}});
    const auto cls = ProbeClass(&layout);
    TComponent owner(nullptr);
    auto* form = TComponent::Create<TBindingForm>(&owner);
    form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });

    EXPECT_EQ(form->Created, 1);
    // Color, bounds and Max come from ProbeLayout and must survive the added settings.
    EXPECT_EQ(form->Box->Color(), 14273736);
    EXPECT_EQ(form->Box->BoundsRect(), (TRect{0, 0, 300, 150}));
    EXPECT_EQ(form->Bar->Max(), 100);
}

}  // namespace
