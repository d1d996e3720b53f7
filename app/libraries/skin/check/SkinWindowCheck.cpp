// Shows a dialog derived from the frameless base in English, Chinese and
// Russian, and every skinned-button style in its three states, and saves what
// the screen shows into the folder given as the argument. Run under a real
// (or virtual) X server: xvfb-run ./skin_window_check <folder>
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "skin/FormShell.h"
#include "skin/SkinButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace zor::app;

namespace {

// A sample dialog whose content frame shows translated strings of several kinds, with a colour
// combo, check boxes and two skinned text buttons.
class SampleDialog : public TfrmShell {
public:
    SampleDialog() {
        // No parent is passed, so the dialog is a top-level window that centres on the screen.
        LblFormCaption()->setText(GMainTitle);
        auto* form = new QFormLayout(panClient());
        form->setContentsMargins(16, 16, 16, 16);
        auto* colour = new TColorCombo(panClient());
        FillColorCombo(*colour, false);
        colour->setCurrentIndex(1);
        form->addRow(GPropertyName + ":", new QLabel(GPropertyComment + " / " + GPropertyCode, panClient()));
        form->addRow(GPropertyModel + ":", colour);
        auto* styles = new QHBoxLayout;
        for (const QString& name : GFontStyleNames)
            styles->addWidget(new QCheckBox(name, panClient()));
        form->addRow(styles);
        form->addRow(new QLabel(GLineTypeNames[0] + ", " + GLineTypeNames[3] + ", " + GLineTypeNames[4] + ", " +
                                    GLineTypeNames[10],
                                panClient()));
        auto* buttons = new QHBoxLayout;
        for (const QString& caption : {GMsgInformation, GLayerColorFirst}) {
            auto* button = new TSkinButton(panClient());
            button->SetSkinButtonStyle(TSkinButtonStyle::sbsBtn);
            // Fixed at 120 x 30, the buttons show how each language's caption fits a stretched
            // face.
            button->setFixedSize(120, 30);
            button->setText(caption);
            buttons->addWidget(button);
        }
        form->addRow(buttons);
    }
};

// Waits 300 ms for painting, then grabs the window's area. Window id 0 grabs from the whole
// screen, so the result is what is actually shown there, masked corners included.
QImage OnScreen(QWidget& widget) {
    QTest::qWait(300);
    const QRect area = widget.frameGeometry();
    return widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QImage ButtonStates() {
    QWidget sheet;
    sheet.setStyleSheet("background: #C8C8C8;");
    // Three state columns of 150 and six style rows of 44, plus 10 pixels on each side: 470 x 284.
    sheet.resize(3 * 150 + 20, 6 * 44 + 20);
    std::vector<TSkinButton*> buttons;
    for (int style = 0; style < 6; ++style)
        for (int state = 0; state < 3; ++state) {
            auto* button = new TSkinButton(&sheet);
            button->SetSkinButtonStyle(static_cast<TSkinButtonStyle>(style));
            // Style 5 is sbsBtn, the only one that draws text and takes a caller's size.
            if (style == 5) {
                button->resize(140, 34);
                button->setText(state == 0 ? "Normal" : state == 1 ? "Hover" : "Down");
            }
            button->move(10 + state * 150, 10 + style * 44);
            buttons.push_back(button);
        }
    sheet.move(40, 40);
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet))
        std::fprintf(stderr, "the sheet was not shown\n");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The buttons were pushed style by style with three states each, so i % 3 is the state: i
        // = 7 is style 2, hover.
        const int state = static_cast<int>(i % 3);
        if (state >= 1) {
            // A synthetic enter event sets the button's hover flag, as the pointer would.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(buttons[i], &enter);
        }
        // Down together with hover is what paints the pressed face.
        if (state == 2)
            buttons[i]->setDown(true);
    }
    QImage image = OnScreen(sheet);
    // The glyphs are small: the picture is saved at twice the size.
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_window_check <folder>\n");
        // Exit code 2 marks a missing argument.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    for (const char* language : {"English", "Chinese", "Russian"}) {
        GLanguageName = language;
        // The strings are loaded before the dialog is built, because its constructor reads them.
        LoadLanguageStrings(GLanguageName, "Property");
        SampleDialog* dialog = CreateForm<SampleDialog>();
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            std::fprintf(stderr, "the dialog was not shown\n");
        OnScreen(*dialog).save(folder + "/dialog-" + language + ".png");
        // Each dialog is deleted before the next language loads.
        delete dialog;
    }
    ButtonStates().save(folder + "/button-styles.png");
    return 0;
}
