#pragma once

#include "dialogs/PrinterCatalog.h"
#include "skin/GuardedConnects.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zor::app {

// The program's print dialog: printer, range, scaling and copies. The print
// command sets the drawing's paper before showing it and, after OK, prints
// with the range, the copies and DeviceMode (the chosen printer's settings
// with the dialog's paper, orientation and copies).
class TFrmPrintDialog : public TGuardedConnects<QDialog> {
public:
    explicit TFrmPrintDialog(QWidget* parent = nullptr);

    // Limits the copies to digits and translates the form.
    void FormCreate();
    void FormShow();
    // Takes the chosen printer: its papers, its labels and its settings.
    void cbbPrintersClick();
    // Qt's print settings dialog on a printer set from the dialog's values; OK there reads them back.
    void btnPropClick();
    // The printer's settings with the dialog's; the PDF entry asks for its file first.
    void btnOkClick();

    QComboBox* cbbPrinters = nullptr;
    QPushButton* btnProp = nullptr;
    QLabel* lblType1 = nullptr;
    QLabel* lblPort1 = nullptr;
    QLabel* lblComment1 = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbSelection = nullptr;
    QRadioButton* rbCurrentView = nullptr;
    QCheckBox* chkScaleToPager = nullptr;
    QLineEdit* edtCopies = nullptr;
    QSpinBox* ud1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // 1 portrait, 2 landscape.
    int Orientation = 1;
    // Tenths of a millimetre.
    int PaperWidth = 2100;
    int PaperLength = 2970;
    // A Windows paper code; 0 and 256 are user-defined sizes.
    int PaperSize = 9;
    int Copies = 1;
    // The papers of the chosen printer.
    std::vector<int> Papers;
    // The chosen printer's settings; none without a printer.
    std::optional<vecdraft::TxDeviceMode> DeviceMode;
    // The chosen printer's name; empty without one.
    QString PrinterName;
    // The program's current printer, chosen on show when it is still there;
    // the default printer otherwise.
    QString CurrentPrinter;

    static constexpr int kMaxCopies = 9999;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCopies(int copies);

    std::optional<TPrinterInfo> printer_;
};

} // namespace zor::app
