// A stored layout that names something that does not exist must fail when
// it is loaded, and say what and where, rather than load as less than it
// says.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "ui/Forms.h"

namespace {

using ui::Ident;
using ui::IdentSet;

// Returning by value copies the shared constant tree, so a test can edit its layout without
// changing what later tests load.
ui::LayoutNode ProbeLayout()
{
    return probe::LayoutOf(probe::Layout::Probe);
}

// Hands on the address of the caller's layout, not a copy, so each test keeps the layout in a
// local that is still alive when LoadForm runs.
ui::FormClass<TProbeForm> ProbeClass(const ui::LayoutNode* layout)
{
    return probe::ClassOf(probe::Layout::Probe, layout);
}

// These helpers find nodes by position: Box is the form's first child, Bar its second, and Picture
// the first child of Box. Reordering the children of the Probe layout would make the cases below
// edit the wrong component.
ui::LayoutNode& BoxNode(ui::LayoutNode& form)
{
    return form.Children[0];
}
ui::LayoutNode& PictureNode(ui::LayoutNode& form)
{
    return form.Children[0].Children[0];
}
ui::LayoutNode& BarNode(ui::LayoutNode& form)
{
    return form.Children[1];
}

// One way to spoil the layout. Break edits a fresh copy of the intact tree, and Name becomes the
// last part of the test's name, so it has to be unique and made of letters and digits, as
// GoogleTest requires.
struct BrokenLayout {
    const char* Name;
    std::function<void(ui::LayoutNode&)> Break;
    // What the message must mention so that the author can find the fault.
    std::vector<std::string> Mentions;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const BrokenLayout& c, std::ostream* os)
{
    *os << c.Name;
}

class LayoutLoadError : public ::testing::TestWithParam<BrokenLayout> {};

// Spoils one copy of the layout, loads it into a new form and expects ui::LayoutError. An
// exception of another type is not caught here, so GoogleTest reports it as a failure of the case.
TEST_P(LayoutLoadError, IsALayoutErrorNamingTheFault)
{
    ui::LayoutNode layout = ProbeLayout();
    GetParam().Break(layout);
    const auto cls = ProbeClass(&layout);

    // Reset clears the hooks, so it has to come before OnFormCreate is set, or the count would
    // stay at zero for the wrong reason.
    probe::Reset();
    int created = 0;
    probe::OnFormCreate = [&] { ++created; };
    TComponent owner(nullptr);
    auto* form = TComponent::Create<TProbeForm>(&owner);
    try {
        // LoadForm runs inside the callback, so the error must pass out through CreateFromLayout
        // to reach the catch below.
        form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });
        // FAIL records a fatal failure and returns from the test. It does not throw, so the
        // handler below cannot mistake it for a layout error.
        FAIL() << "the layout loaded";
    } catch (const ui::LayoutError& e) {
        const std::string message = e.what();
        // Each mention is a case-sensitive substring that may stand anywhere in the message, so
        // the wording can change as long as the names stay in it.
        for (const auto& mention : GetParam().Mentions)
            EXPECT_NE(message.find(mention), std::string::npos)
                << "'" << message << "' does not mention '" << mention << "'";
    }
    // Nothing of a layout that failed may run as if it had loaded.
    EXPECT_EQ(created, 0);
    // Drops the hook, which refers to the local counter, before that counter goes out of scope.
    probe::Reset();
}

// The lambda at the end turns each Name into a suffix, giving for example
// Probe/LayoutLoadError.IsALayoutErrorNamingTheFault/UnknownClass.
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
                     [](ui::LayoutNode& l) {
                         // The stored layout already sets Color on Box, so the one extra letter is
                         // all that makes this name unknown.
                         BoxNode(l).Properties.push_back({"Colour", 0});
                     },
                     {"Box", "Colour"}},
        BrokenLayout{"UnknownFormProperty",
                     [](ui::LayoutNode& l) {
                         l.Properties.push_back({"AlphaBlend", true});
                     },
                     {"AlphaBlend"}},
        BrokenLayout{"PropertyOfTheWrongKind",
                     [](ui::LayoutNode& l) {
                         // Bar already has Max at 1000. This second entry uses the same valid name
                         // with text for its value, so the kind of the value is what must be
                         // refused.
                         BarNode(l).Properties.push_back({"Max", "many"});
                     },
                     {"Bar", "Max"}},
        BrokenLayout{"UnknownIdentifierValue",
                     [](ui::LayoutNode& l) {
                         // Box takes a colour as a number in the stored layout. Here the value is
                         // an identifier, and the message must quote it as well as the property.
                         BoxNode(l).Properties.push_back({"Color", Ident{"clMauve"}});
                     },
                     {"Box", "Color", "clMauve"}},
        BrokenLayout{"UnknownClass",
                     [](ui::LayoutNode& l) { BarNode(l).ClassName = "TTrackBar"; },
                     {"Bar", "TTrackBar"}},
        BrokenLayout{"EventTheComponentDoesNotHave",
                     [](ui::LayoutNode& l) {
                         // BarScroll is a real handler that Bar's OnScroll accepts, which leaves
                         // the missing event on the panel as the only fault.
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
                         // The same property at false loads in
                         // SettingsWithoutEffectLoadWhereTheyChangeNothing, so it is the value
                         // that is refused here and not the name. Kind, Stretch, Position and
                         // Font.Style below have their accepted values in that test too.
                         BoxNode(l).Properties.push_back({"ParentBackground", true});
                     },
                     {"Box", "ParentBackground"}},
        BrokenLayout{"VerticalScrollBar",
                     [](ui::LayoutNode& l) {
                         BarNode(l).Properties.push_back({"Kind", Ident{"sbVertical"}});
                     },
                     {"Bar", "Kind"}},
        BrokenLayout{"StretchedImage",
                     [](ui::LayoutNode& l) {
                         PictureNode(l).Properties.push_back({"Stretch", true});
                     },
                     {"Picture", "Stretch"}},
        BrokenLayout{"DesignedFormPosition",
                     [](ui::LayoutNode& l) {
                         l.Properties.push_back({"Position", Ident{"poDesigned"}});
                     },
                     {"Probe", "Position"}},
        BrokenLayout{"BoldFormFont",
                     [](ui::LayoutNode& l) {
                         l.Properties.push_back({"Font.Style", IdentSet{{"fsBold"}}});
                     },
                     {"Font.Style"}},
        BrokenLayout{"FontColourThatNamesNothing",
                     [](ui::LayoutNode& l) {
                         l.Properties.push_back({"Font.Color", Ident{"clMauve"}});
                     },
                     {"Font.Color", "clMauve"}},
        BrokenLayout{"SettingWithoutEffectOfTheWrongKind",
                     [](ui::LayoutNode& l) {
                         // DoubleBuffered loads on Box as either false or true, but the number 1
                         // must not pass for true.
                         BoxNode(l).Properties.push_back({"DoubleBuffered", 1});
                     },
                     {"Box", "DoubleBuffered"}},
        BrokenLayout{"SettingWithoutEffectOnAClassWithoutIt",
                     [](ui::LayoutNode& l) {
                         // Box accepts Ctl3D at both values. An image must refuse it even at
                         // false, so being without effect does not excuse a name the class does
                         // not have.
                         PictureNode(l).Properties.push_back({"Ctl3D", false});
                     },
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
    probe::Reset();
    int created = 0;
    probe::OnFormCreate = [&] { ++created; };
    TComponent owner(nullptr);
    auto* form = TComponent::Create<TProbeForm>(&owner);
    form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });

    ASSERT_NE(form->Box, nullptr);
    ASSERT_NE(form->Picture, nullptr);
    ASSERT_NE(form->Bar, nullptr);
    // The parent comes from the nesting of the layout: Picture's node lies inside Box's, and Bar's
    // directly under the form.
    EXPECT_EQ(form->Picture->Parent(), form->Box);
    EXPECT_EQ(form->Bar->Parent(), form);
    EXPECT_EQ(form->Caption(), "Probe");
    EXPECT_EQ(created, 1);

    // The point (100, 70) lies inside Picture, which covers 15 to 214 across and 26 to 125 down.
    // Two recorded events show that both its press and release handlers were bound.
    form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    form->HandleMouseUp(mbLeft, 0, 100, 70);
    // An assertion that stops the test, because the next lines read element 0.
    ASSERT_EQ(probe::MouseEvents.size(), 2u);
    EXPECT_EQ(probe::MouseEvents[0].What, probe::MouseEvent::Down);
    EXPECT_EQ(probe::MouseEvents[0].Target, "Picture");
    form->Bar->Scroll(scLineDown);
    EXPECT_EQ(probe::Scrolls, 1);
    probe::Reset();
}

// Settings that change nothing here load at every value where that holds,
// and leave the components as the rest of the layout makes them.
TEST(LayoutLoad, SettingsWithoutEffectLoadWhereTheyChangeNothing)
{
    ui::LayoutNode layout = ProbeLayout();
    // Adds each setting to the same node twice, first as false and then as true, so a single load
    // meets both values.
    for (const bool on : {false, true}) {
        for (const char* name : {"DoubleBuffered", "Ctl3D", "ShowCaption"})
            BoxNode(layout).Properties.push_back({name, on});
        BarNode(layout).Properties.push_back({"DoubleBuffered", on});
    }
    BoxNode(layout).Properties.push_back({"ParentBackground", false});
    // The numbers agree with the order of the nodes, Box first and Bar second, so they ask for
    // nothing the layout does not already give.
    BoxNode(layout).Properties.push_back({"TabOrder", 0});
    BarNode(layout).Properties.push_back({"TabOrder", 1});
    BarNode(layout).Properties.push_back({"Kind", Ident{"sbHorizontal"}});
    for (const char* name : {"Stretch", "Center", "Proportional"})
        PictureNode(layout).Properties.push_back({name, false});
    layout.Properties.insert(layout.Properties.end(), {{"Position", Ident{"poDefaultPosOnly"}},
                                                       {"Font.Name", "Tahoma"},
                                                       {"Font.Height", -11},
                                                       {"Font.Color", Ident{"clWindowText"}},
                                                       {"Font.Charset", Ident{"DEFAULT_CHARSET"}},
                                                       {"Font.Style", IdentSet{}}});
    const auto cls = ProbeClass(&layout);
    probe::Reset();
    int created = 0;
    probe::OnFormCreate = [&] { ++created; };
    TComponent owner(nullptr);
    auto* form = TComponent::Create<TProbeForm>(&owner);
    form->CreateFromLayout([&] { ui::LoadForm(*form, cls); });

    EXPECT_EQ(created, 1);
    // The colour, the bounds and Max are the values the Probe layout stores, so a difference would
    // mean that one of the added settings had an effect.
    EXPECT_EQ(form->Box->Color(), 14273736);
    EXPECT_EQ(form->Box->BoundsRect(), probe::kBox);
    EXPECT_EQ(form->Bar->Max(), 1000);
    probe::Reset();
}

}  // namespace
