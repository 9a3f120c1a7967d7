// The probe form as Qt's accessibility bridge is given it, read in process
// through QAccessible: a frame, resizable only with a sizeable border, whose
// children are its scroll bar and then the picture its image shows, named by
// the columns in view, and renamed and moved as the image pans (that the
// changes reach a listener is the AT-SPI scenarios' part, tests/e2e).
#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
#include "ui/qt/QtForm.h"

namespace {

class QtAccessible : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe::Reset();
        Application->CreateForm(Form);
        Form->Picture->SetAccessibleName("Probe picture");
        Form->Picture->Canvas();
        Form->Show();
        testplatform::PumpEvents();
        Window = QAccessible::queryAccessibleInterface(ui::qt::WidgetOf(*Form->Peer()));
        ASSERT_NE(Window, nullptr);
    }

    void TearDown() override { EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty()); }

    // The picture among the window's children, after its widgets.
    QAccessibleInterface* Picture() const
    {
        for (int i = 0; i < Window->childCount(); ++i) {
            QAccessibleInterface* child = Window->child(i);
            if (child != nullptr && child->role() == QAccessible::Graphic)
                return child;
        }
        return nullptr;
    }

    // Its rectangle in the window's client area.
    QRect PictureRect() const
    {
        const QRect onScreen = Picture()->rect();
        return {ui::qt::WidgetOf(*Form->Peer())->mapFromGlobal(onScreen.topLeft()),
                onScreen.size()};
    }

    TProbeForm* Form = nullptr;
    QAccessibleInterface* Window = nullptr;
};

TEST_F(QtAccessible, TheWindowIsAFrameResizableOnlyWithASizeableBorder)
{
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("Probe"));
    EXPECT_TRUE(Window->state().sizeable);
    Form->SetBorderStyle(bsSingle);
    EXPECT_FALSE(Window->state().sizeable);
    Form->SetBorderStyle(bsSizeable);
    EXPECT_TRUE(Window->state().sizeable);
}

TEST_F(QtAccessible, TheScrollBarComesFirstWithItsNameThenThePicture)
{
    Form->Bar->SetAccessibleName("Probe position");
    ASSERT_EQ(Window->childCount(), 2);
    EXPECT_EQ(Window->child(0)->role(), QAccessible::ScrollBar);
    EXPECT_EQ(Window->child(0)->text(QAccessible::Name), QStringLiteral("Probe position"));
    ASSERT_EQ(Window->child(1), Picture());
    EXPECT_EQ(Window->indexOfChild(Picture()), 1);
    EXPECT_EQ(Picture()->parent(), Window);
    EXPECT_EQ(Picture()->text(QAccessible::Name), QStringLiteral("Probe picture, 0 to 199 of 200"));
    EXPECT_EQ(PictureRect(), QRect(15, 26, 200, 100));
    EXPECT_EQ(Window->childAt(Picture()->rect().center().x(), Picture()->rect().center().y()),
              Picture());
}

struct PanCase {
    const char* Name;
    int PictureLeft;  // inside Box, which clips it to 300 x 150 at (10, 20)
    const char* Named;
    QRect InView;  // in the client area
};

void PrintTo(const PanCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Panned : public QtAccessible, public ::testing::WithParamInterface<PanCase> {};

TEST_P(Panned, ThePictureIsRenamedAndMoved)
{
    const PanCase& c = GetParam();
    QAccessibleInterface* before = Picture();
    Form->Picture->SetLeft(c.PictureLeft);
    ASSERT_EQ(Picture(), before) << "the same object, renamed";
    EXPECT_EQ(Picture()->text(QAccessible::Name).toStdString(), c.Named);
    EXPECT_EQ(PictureRect(), c.InView);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, Panned,
    ::testing::Values(
        PanCase{"LeftPastTheBoxEdge", -45, "Probe picture, 45 to 199 of 200", {10, 26, 155, 100}},
        PanCase{"RightPastTheBoxEdge", 150, "Probe picture, 0 to 149 of 200", {160, 26, 150, 100}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.Name); });

TEST_F(QtAccessible, APictureOutOfViewIsGoneUntilItIsBack)
{
    Form->Picture->SetLeft(400);
    EXPECT_EQ(Picture(), nullptr);
    EXPECT_EQ(Window->childCount(), 1);
    Form->Picture->SetLeft(5);
    ASSERT_NE(Picture(), nullptr);
    EXPECT_EQ(Picture()->text(QAccessible::Name), QStringLiteral("Probe picture, 0 to 199 of 200"));
    EXPECT_EQ(PictureRect(), QRect(15, 26, 200, 100));
}

}  // namespace
