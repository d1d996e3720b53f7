/*
 * Tests how an image dialog couples its width and height texts with its two percentages. The first
 * test runs one coupling step per case on a 100 x 50 original and a 20 x 20 current size. It
 * compares the resulting fields, the returned success and the aspect ratio afterwards. The second
 * test shows that a coupling with no reference size leaves the percentages alone and only
 * recomputes the ratio. The third test drives the real image property dialog, with a runner that
 * records message boxes instead of showing them. This lets focus changes and clicks couple the
 * fields and report bad input without a user.
 */
#include "dialogs/ImageProperty.h"
#include "dialogs/ImageSizeCoupling.h"
#include "language/MessageDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

// One value per coupling entry point. Show stands for ReferenceChanged, the step run when the
// dialog is shown or its reference changes.
enum class Step { Show, Width, Height, WidthPercent, HeightPercent, KeepAspect };

TEST(ImageSizeCouplingTest, Steps) {
    const struct {
        const char* what;
        Step step;
        bool keepAspect, fromOriginal;
        double aspect; // before the step
        // Fields are, in order, the width text, the height text, the width percentage and the
        // height percentage.
        TImageSizeFields in, out;
        double aspectAfter;
        // Only the cases that reject their input set this to false.
        bool ok = true;
    } cases[] = {
        {"width 50 of 100 x 50 keeps the aspect", Step::Width, true, true, 1, {"50", "50", 100, 100}, {"50", "25", 50, 50}, 1},
        {"height 25 of 100 x 50 keeps the aspect", Step::Height, true, true, 1, {"100", "25", 100, 100}, {"50", "25", 50, 50}, 1},
        {"a ratio of 2 halves the height percentage", Step::Width, true, true, 2, {"50", "50", 100, 100}, {"50", "12.5", 50, 25}, 2},
        {"the current size as reference", Step::Width, true, false, 1, {"40", "40", 100, 100}, {"40", "40", 200, 200}, 1},
        {"aspect off: only the width moves", Step::Width, false, true, 2, {"50", "50", 100, 100}, {"50", "50", 50, 100}, 2},
        {"show derives percentages and ratio", Step::Show, true, true, 0, {"50", "50", 0, 0}, {"50", "50", 50, 100}, 0.5},
        {"show with a blank height leaves its percentage", Step::Show, true, true, 7, {"50", "", 0, 0}, {"50", "", 50, 0}, 0},
        {"a 0 percentage leaves the ratio unknown", Step::WidthPercent, true, true, 0, {"1", "2", 30, 0}, {"1", "2", 30, 0}, 0},
        {"aspect box on with 0 height percent keeps the ratio", Step::KeepAspect, true, true, 3, {"", "", 10, 0}, {"", "", 10, 0}, 3},
        {"a percentage rewrites both sizes", Step::HeightPercent, true, true, 2, {"", "", 0, 30}, {"60", "15", 60, 30}, 2},
        {"halves to even: 12.5 % of 100 is 12", Step::Width, false, true, 1, {"12.5", "", 0, 0}, {"12", "0", 12, 0}, 1},
        {"a comma as the decimal mark; 25.5 % is 26", Step::Width, false, true, 1, {"25,5", "", 0, 0}, {"26", "0", 26, 0}, 1},
        {"not a number", Step::Width, true, true, 2, {"abc", "5", 1, 2}, {"abc", "5", 1, 2}, 2, false},
        {"too large", Step::Height, true, true, 2, {"", "1e400", 1, 2}, {"", "1e400", 1, 2}, 2, false},
        {"negative", Step::Width, true, true, 2, {"-5", "", 1, 2}, {"-5", "", 1, 2}, 2, false},
        {"a bad size on show", Step::Show, true, true, 2, {"x", "", 1, 2}, {"x", "", 1, 2}, 2, false},
    };
    // The expected numbers follow from the ratio being width percent over height percent. For
    // example, width 50 of 100 is 50 %, and with ratio 2 the height becomes 50 / 2 = 25 %, which
    // is 12.5 of 50. With FromOriginal off, 40 of the current 20 is 200 %.
    for (const auto& c : cases) {
        // A fresh coupling per case, so no ratio or flag leaks from one case into the next.
        TImageSizeCoupling coupling;
        coupling.OriginalWidth = 100;
        coupling.OriginalHeight = 50;
        coupling.CurrentWidth = 20;
        coupling.CurrentHeight = 20;
        coupling.KeepAspect = c.keepAspect;
        coupling.FromOriginal = c.fromOriginal;
        coupling.AspectRatio = c.aspect;
        // The fields are copied, so the table's input stays unchanged for the failure message.
        TImageSizeFields fields = c.in;
        // The error text is not checked in this test.
        QString bad;
        bool ok = true;
        switch (c.step) {
        case Step::Show: ok = coupling.ReferenceChanged(fields, bad); break;
        case Step::Width: ok = coupling.WidthLeft(fields, bad); break;
        case Step::Height: ok = coupling.HeightLeft(fields, bad); break;
        // The percentage and aspect steps return nothing, so ok stays true for them.
        case Step::WidthPercent: coupling.WidthPercentLeft(fields); break;
        case Step::HeightPercent: coupling.HeightPercentLeft(fields); break;
        case Step::KeepAspect: coupling.KeepAspectChanged(fields); break;
        }
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(fields.width.toStdString(), c.out.width.toStdString()) << c.what;
        EXPECT_EQ(fields.height.toStdString(), c.out.height.toStdString()) << c.what;
        EXPECT_EQ(fields.widthPercent, c.out.widthPercent) << c.what;
        EXPECT_EQ(fields.heightPercent, c.out.heightPercent) << c.what;
        // The ratio is checked after every step, including failed ones, which must leave it as it
        // was.
        EXPECT_DOUBLE_EQ(coupling.AspectRatio, c.aspectAfter) << c.what;
    }
}

TEST(ImageSizeCouplingTest, AZeroReferenceChangesNothing) {
    TImageSizeCoupling coupling; // a picture of no size
    coupling.AspectRatio = 2;
    // Width and height texts with percentages 7 and 9, none of which a zero reference could
    // produce.
    TImageSizeFields fields{"50", "25", 7, 9};
    QString bad;
    // With a zero original size, the width and height steps still report success but rewrite
    // nothing.
    EXPECT_TRUE(coupling.WidthLeft(fields, bad));
    EXPECT_TRUE(coupling.HeightLeft(fields, bad));
    EXPECT_TRUE(coupling.ReferenceChanged(fields, bad));
    EXPECT_EQ(fields.widthPercent, 7);
    EXPECT_EQ(fields.heightPercent, 9);
    EXPECT_EQ(fields.width, "50");
    // ReferenceChanged recomputes the ratio from the untouched percentages, giving 7 / 9.
    EXPECT_DOUBLE_EQ(coupling.AspectRatio, 7.0 / 9);
}

// Records each box's text and icon and answers with no button. The test can then count the error
// boxes and read them without any window appearing.
class CountingRunner : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox& box) override {
        texts.push_back(box.text());
        icons.push_back(box.icon());
        return nullptr;
    }
    std::vector<QString> texts;
    std::vector<QMessageBox::Icon> icons;
};

TEST(ImageSizeCouplingTest, TheDialogCouplesWhenAFieldIsLeftAndShowsTheErrorBox) {
    CountingRunner runner;
    // While the scope lives, the dialog's boxes reach the counting runner, as the count checked
    // below shows.
    const TMessageBoxRunnerScope scope(runner);
    const std::unique_ptr<TFrmImageProperty> dialog(CreateForm<TFrmImageProperty>());
    // The texts match the 100 x 50 original, so showing the dialog gives 100 % for both sizes and
    // a ratio of 1.
    dialog->OriginalWidth = 100;
    dialog->OriginalHeight = 50;
    dialog->EdtWidth->setText("100");
    dialog->EdtHeight->setText("50");
    dialog->show();
    dialog->activateWindow();
    // The focus-driven coupling needs the window active, and ASSERT stops the test if it never
    // becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_EQ(dialog->SpinEdit1->value(), 100);
    EXPECT_EQ(dialog->SpinEdit2->value(), 100);
    EXPECT_DOUBLE_EQ(dialog->AspectRatio(), 1);

    dialog->EdtWidth->setFocus();
    dialog->EdtWidth->setText("50");
    dialog->BtnOK->click(); // OK while the width has the focus still couples first
    EXPECT_TRUE(dialog->Accepted);
    // Width 50 of 100 is 50 %, and with ratio 1 the height is 50 % of 50, which is 25.
    EXPECT_EQ(dialog->EdtHeight->text().toStdString(), "25");
    // SpinEdit2 holds the height percentage and SpinEdit1 the width percentage.
    EXPECT_EQ(dialog->SpinEdit2->value(), 50);

    // OK hid the dialog, so it is shown and activated again before the next step.
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->EdtWidth->setFocus();
    // Ten thousand sevens are far beyond any double, so leaving the field must fail as too large.
    // Moving the focus is what leaves the field.
    dialog->EdtWidth->setText(QString(10000, '7'));
    dialog->SpinEdit1->setFocus();
    ASSERT_EQ(runner.texts.size(), 1u);
    EXPECT_EQ(runner.icons[0], QMessageBox::Critical);
    // The box stays short, so the huge input is not copied into the message in full.
    EXPECT_LT(runner.texts[0].size(), 100);
    // The failed step leaves the height text and both percentages as they were before it.
    EXPECT_EQ(dialog->EdtHeight->text().toStdString(), "25") << "nothing changed";
    EXPECT_EQ(dialog->SpinEdit1->value(), 50);

    dialog->EdtWidth->setText("20");
    dialog->BtnCancle->click();
    // Accepted is still true from the earlier OK, and Cancel does not reset it.
    EXPECT_TRUE(dialog->Accepted) << "Cancel only closes";
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace zor::app
