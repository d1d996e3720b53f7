/*
 * Builds the picture property dialog's size fields and ties each field's edits to one step of
 * TImageSizeCoupling. Every step goes through Couple. Couple loads the dialog's sizes and both
 * check boxes into the coupling, runs the step on copies of the four fields, and writes the fields
 * back only when the step succeeds. The coupling object keeps AspectRatio between steps, and
 * FormShow sets it afresh each time the dialog is shown.
 */
#include "dialogs/ImageProperty.h"

#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"
#include "language/MessageDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zor::app {

TFrmImageProperty::TFrmImageProperty(QWidget* parent)
    : TPropertyDialog("FrmImageProperty", "Image Property", 3, 7, parent) {
    auto* fields = new QGridLayout;
    fields->addWidget(Named(new QLabel("Width(mm)", panClient()), "Label1"), 0, 0);
    EdtWidth = Named(new QLineEdit(panClient()), "EdtWidth");
    fields->addWidget(EdtWidth, 0, 1);
    fields->addWidget(Named(new QLabel("Height(mm)", panClient()), "Label2"), 1, 0);
    EdtHeight = Named(new QLineEdit(panClient()), "EdtHeight");
    fields->addWidget(EdtHeight, 1, 1);
    fields->addWidget(Named(new QLabel("Width(%)", panClient()), "Label3"), 0, 2);
    SpinEdit1 = Named(new QSpinBox(panClient()), "SpinEdit1");
    fields->addWidget(SpinEdit1, 0, 3);
    fields->addWidget(Named(new QLabel("Height(%)", panClient()), "Label4"), 1, 2);
    SpinEdit2 = Named(new QSpinBox(panClient()), "SpinEdit2");
    fields->addWidget(SpinEdit2, 1, 3);
    // Both spin boxes hold whole percentages from 0 to 100000.
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2})
        spin->setRange(0, 100000);
    CheckBox1 = Named(new QCheckBox(QString::fromUtf8("縦横比を固定する"), panClient()), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QString::fromUtf8("元のサイズを基準にする"), panClient()), "CheckBox2");
    // Both boxes start checked, matching the coupling's KeepAspect and FromOriginal defaults.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    fields->addWidget(CheckBox1, 2, 0, 1, 4);
    fields->addWidget(CheckBox2, 3, 0, 1, 4);
    Body()->addLayout(fields);

    // Changing the reference recomputes both percentages from the typed sizes; a size that is not
    // a number shows the error and changes nothing.
    connect(CheckBox2, &QCheckBox::clicked, this,
            [this] { Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString& bad) { return c.ReferenceChanged(f, bad); }); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        // Steps that cannot fail are fitted to Couple's bool form with the comma operator, which
        // makes them answer true.
        Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString&) { return c.KeepAspectChanged(f), true; });
    });
    // The size steps also recompute the other fields from the new percentage, so leaving a field
    // can rewrite the text typed in it.
    OnExit(EdtWidth, [this] {
        Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString& bad) { return c.WidthLeft(f, bad); });
    });
    OnExit(EdtHeight, [this] {
        Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString& bad) { return c.HeightLeft(f, bad); });
    });
    // Leaving a percentage updates the other percentage when the aspect is kept, then both sizes.
    OnExit(SpinEdit1, [this] {
        Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString&) { return c.WidthPercentLeft(f), true; });
    });
    OnExit(SpinEdit2, [this] {
        Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString&) { return c.HeightPercentLeft(f), true; });
    });
    // Cancel only closes: the property command cleared Accepted before showing.
    connect(BtnCancle, &QPushButton::clicked, this, &QDialog::reject);
    EditValuesAndRowsFrom(3);
    resize(460, 480);
}

void TFrmImageProperty::FormCreate() {
    TPropertyDialog::FormCreate();
    // Accepted is cleared after the base class's setup, whatever that setup leaves in it.
    Accepted = false;
}

template <class Step>
void TFrmImageProperty::Couple(Step step) {
    // The sizes and check states are copied on every step, so a step always sees what the caller
    // set and what the boxes show now.
    coupling_.OriginalWidth = OriginalWidth;
    coupling_.OriginalHeight = OriginalHeight;
    coupling_.CurrentWidth = CurrentWidth;
    coupling_.CurrentHeight = CurrentHeight;
    coupling_.KeepAspect = CheckBox1->isChecked();
    coupling_.FromOriginal = CheckBox2->isChecked();
    TImageSizeFields fields{EdtWidth->text(), EdtHeight->text(), SpinEdit1->value(), SpinEdit2->value()};
    QString bad;
    // On failure nothing is written back, so the dialog keeps the text the user typed.
    if (!step(coupling_, fields, bad)) {
        // The class library's conversion error, in its standard box.
        LangMessageDlg(QStringLiteral("'%1' is not a valid floating point value").arg(bad.left(40)),
                       QCoreApplication::applicationName(), TMsgDlgType::mtError, {}, mbOK);
        return;
    }
    EdtWidth->setText(fields.width);
    EdtHeight->setText(fields.height);
    SpinEdit1->setValue(fields.widthPercent);
    SpinEdit2->setValue(fields.heightPercent);
}

void TFrmImageProperty::FormShow() {
    coupling_.AspectRatio = 0;
    Couple([](TImageSizeCoupling& c, TImageSizeFields& f, QString& bad) { return c.ReferenceChanged(f, bad); });
    // The ratio is taken from the percentages whatever the aspect box shows, so percentage steps
    // work from the first edit. Example: 50 and 25 give 2. A zero height percentage leaves it 0.
    coupling_.AspectRatio = SpinEdit2->value() == 0 ? 0 : double(SpinEdit1->value()) / SpinEdit2->value();
    SetColumnTitles(3);
}

void TFrmImageProperty::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    // FormShow runs after the base show handling, and on every show, not only the first.
    FormShow();
}

} // namespace zor::app
