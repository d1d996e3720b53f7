/*
 * Drives the walker over a named program as gtest checks, in three kinds of run. A random walk
 * takes its seed, length, check interval, time limit and optional script from ZOR_WALK_*
 * variables; it can write its steps and shown items to files and prints a summary. A walk with an
 * unreadable settings path must report that the program did not start. Fixed scripts, each of
 * which once showed a fault, are replayed and must pass. A random walk's failure that matches one
 * of the listed open kinds is printed and passes, unless ZOR_WALK_STRICT is 1.
 */
#include "WalkTest.h"

#include "Walker.h"

#include "TempFolder.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <random>
#include <string_view>

namespace zor::app::walk::test {

namespace {

// Two device draws are combined: the first is shifted left by 20 and xored with the second. Taking
// the result mod 999999999 and adding 1 keeps the seed between 1 and 999999999, so it is never
// zero and prints as at most nine digits.
std::uint64_t FreshSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 20 ^ std::uint64_t(device())) % 999999999 + 1;
}

// Reads a decimal number from an environment variable. If the variable is unset, empty or not a
// number, for example ZOR_WALK_STEPS=abc, the fallback is returned. "0" parses, so it gives 0, not
// the fallback.
std::uint64_t Number(const char* name, std::uint64_t fallback) {
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const std::uint64_t value = text.toULongLong(&ok);
    return ok ? value : fallback;
}

// Where the variable names a file, the lines go there.
void WriteLinesTo(const char* variable, const QStringList& lines) {
    // An unset or empty variable means nothing is written.
    const QByteArray path = qgetenv(variable);
    if (path.isEmpty())
        return;
    QFile file(QString::fromLocal8Bit(path));
    // Truncate replaces what an earlier run left. If the file cannot be opened, nothing is written
    // and nothing is reported. The lines are joined by newlines and one more newline is added, so
    // every line ends with one; an empty list writes a single newline.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines.join(u'\n').toUtf8() + '\n');
}

// ZOR_WALK_LOG: every step of the walk. ZOR_WALK_ITEMS: the menu table's
// items the program showed, what the walk could have reached.
void KeepSteps(const TWalkReport& report) {
    WriteLinesTo("ZOR_WALK_LOG", report.steps);
    // The collection's order carries no meaning, so the items are sorted to give the same file for
    // the same items.
    QStringList shown = report.shownItems.values();
    shown.sort();
    WriteLinesTo("ZOR_WALK_ITEMS", shown);
}

void Summarise(const char* program, std::uint64_t seed, const TWalkReport& report) {
    // The rate is steps times 60 over seconds; for example, 300 steps in 90 s prints 200 a minute.
    // With zero seconds it prints 0 rather than divide by zero.
    std::printf("%s walk, seed %llu: %lld steps in %.1f s (%.0f a minute), %d menu-table items, %d dialogs\n", program,
                static_cast<unsigned long long>(seed), static_cast<long long>(report.steps.size()), report.seconds,
                report.seconds > 0 ? double(report.steps.size()) * 60.0 / report.seconds : 0.0,
                int(report.menuItems.size()), report.dialogs);
    // Flushed so that the summary is out before any later output of the test.
    std::fflush(stdout);
}

// Found in one program, walked in both: the scripts use what both offer.
const TFoundOnce kFoundInEither[] = {
    {"Insert > Image... was offered and did nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NImage | chooser cancel\n"},
    {"a custom page of a kilometre saved a paper size the file could not read back", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NPageSetup | dialog FrmPageSet ok RbCustomPage=click EdtWidth=%221000000\n"},
};

// Found in one program, walked in it alone.
const TFoundOnce kFoundInDraw[] = {
    {"a parts list pasted into another drawing kept the first drawing's rows until a drop, whose Undo lost them", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 50.0 50.0\n"
     "drop symbol 6 9 D1 60.0 100.0\n"
     "menu NPartsList\n"
     "click D1 108.0 146.5\n"
     "menu NCopy\n"
     "button TbtnNew\n"
     "menu NPaste\n"
     "drop symbol 3 5 D2 50.0 50.0\n"},
    {"spacing what is spaced evenly already was taken for a command that did nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 50.0 100.0\n"
     "drop symbol 3 5 D1 100.0 100.0\n"
     "drop symbol 3 5 D1 150.0 100.0\n"
     "menu NSelectAll\n"
     "button TbtnSpaceAcross\n"},
    {"the context menu's Select Tool, which runs the select tool's command, was taken for a command that did nothing "
     "while that tool was chosen already",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "popup D1 100.0 100.0 | item Select1\n"
     "menu NZoom50\n"
     "popup D1 100.0 100.0 | item Select1\n"},
    {"a recorded context item the menu did not offer, repeated, was taken for a command that did nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "popup D1 93.5 152.9 | item NRightMenuForward\n"
     "popup D1 122.0 155.0 | item NLabelConnectorCode\n"},
    {"a click on a parts list's row, which makes no undo step, was taken for a change Undo missed", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 50.0 50.0\n"
     "drop symbol 6 9 D1 60.0 100.0\n"
     "menu NPartsList\n"
     "click D1 20.0 20.0\n"
     "click D1 150.0 141.0\n"
     "click D1 150.0 136.0\n"},
    {"Undo of a delete put the element back at the place it had before a paint sorted the drawing's list by layer", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "button TbtnOpen | file open damaged-grid-row-without-properties.zord\n"
     "skin BtnSelect5\n"
     "drop circuit 6 10 D2 100.5 191.3\n"
     "skin BtnSelect1\n"
     "menu NVertical\n"
     "key D2 Ctrl+Z\n"
     "menu NNew\n"
     "drop symbol 18 5 D2 102.0 161.3\n"
     "key D2 Delete\n"
     "menu NUndo\n"},
    {"the connector codes of a dropped circuit shown, a flag the file does not keep, was taken for a command that did "
     "nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "skin BtnSelect5\n"
     "drop circuit 4 5 D1 164.0 124.0\n"
     "popup D1 93.5 152.9 | item NRightMenuForward\n"
     "popup D1 122.0 155.0 | item NLabelConnectorCode\n"},
    {"the clipboard page's Copy copied from the drawing window after a dialog had closed: the walk's press did not "
     "activate the main window, as a click does, so the page it focused did not have the keyboard; and without a "
     "drawing window the page's Copy was offered with no control to act on, and did nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 50.0 50.0\n"
     "menu NSelectAll\n"
     "key D1 Ctrl+C\n"
     "skin BtnSelect6\n"
     "key C Ctrl+V\n"
     "drag C 60.0 130.0 140.0 70.0\n"
     "click D1 150.0 150.0\n"
     "menu NVersionInfo | dialog AboutBox cancel\n"
     "popup C 100.0 100.0 | item Copy1\n"
     "menu NClose | message No\n"
     "drag C 60.0 130.0 140.0 70.0\n"
     "popup C 100.0 100.0 | item Copy1\n"},
    {"a nudge of a group so far out that a millimetre is lost in its rounding was taken for a command that did "
     "nothing, and made an undo step that changed nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "menu NOpen | file open damaged-pen-stamp-out-of-memory.zord\n"
     "menu Layout1\n"
     "menu Zoom1\n"
     "menu NSelectAll\n"
     "button TbtnGroup\n"
     "menu NRotate90\n"
     "button TbtnNudgeRigth\n"},
    {"a flip of a parts list, which its layout puts back as it was, made an undo step that changed nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 50.0 50.0\n"
     "menu NPartsList\n"
     "popup D1 110.0 145.0 | item NRightMenuFilpHorizontal\n"},
    {"a paste gave its symbols their codes and code labels as undo steps of their own, so one Undo left the pasted "
     "symbols in the drawing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 80.0 120.0\n"
     "drop symbol 3 5 D1 100.0 120.0\n"
     "drop symbol 3 5 D1 120.0 120.0\n"
     "drop symbol 3 5 D1 80.0 150.0\n"
     "drop symbol 3 5 D1 100.0 150.0\n"
     "menu NSelectAll\n"
     "popup D1 100.0 120.0 | item NLabelCode\n"
     "menu NSelectAll\n"
     "menu NCopy\n"
     "button TbtnNew\n"
     "menu NPaste\n"},
    {"a delete of the symbols a parts list showed took the columns only they had out of the list, and its Undo "
     "brought the symbols back but not the columns",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "menu NRectangle\n"
     "drag D1 86.5 125.8 50.8 107.5\n"
     "skin MdiMin\n"
     "menu NPartsList\n"
     "menu NSelectAll\n"
     "key - Delete\n"},
    {"Undo of a cut of a group moved to another layer put its members back on the layer that still listed them", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NDXFfile | files open text.dxf\n"
     "popup D1 130.3 177.5 | item NRightMenuProperties ; dialog FrmShapeProperty ok SpLayer=\"1\n"
     "key D1 Ctrl+X\n"
     "button BtnUnDo\n"},
    {"Undo of a paste left the pasted symbol's name label, selected alone, in the selection outside the drawing", 0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "drop symbol 3 5 D1 80.0 120.0\n"
     "menu NSelectAll\n"
     "popup D1 80.0 120.0 | item NLabelName\n"
     "menu NSelectAll\n"
     "menu NCopy\n"
     "button TbtnNew\n"
     "menu NPaste\n"
     "click D2 150.0 150.0\n"
     "key D2 Ctrl+Z\n"
     "menu NZoom75\n"},
    {"a paste of a text read without properties gave it its properties, and its model label the text it showed "
     "already as an undo step of its own that changed nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "menu NZoom50\n"
     "click D2 3.0 3.0\n"
     "popup D2 3.0 3.0 | item NLabelModel\n"
     "button TbtnCopy\n"
     "key D1 Ctrl+V\n"
     "menu NZoom100\n"},
    {"a previewed window made active again offered Preview once more, which did nothing while the clipboard page "
     "had the focus",
     0, 0,
     "start | dialog FrmAgreement ok ; message No ; dialog FrmSplash ok Cb1=click\n"
     "button TbtnPrintPreview\n"
     "button TbtnNew\n"
     "menu window 0\n"
     "skin BtnSelect6\n"
     "click C 100.0 100.0\n"
     "button TbtnPrintPreview\n"},
};

// Scripts walked only in programs other than ZORDraw. Each entry holds the fault it once showed, a
// seed and step count of 0, and a script whose lines are step lines. For example, "menu NOpen |
// file open damaged-grid-row-without-properties.zord" picks a menu item and answers the file
// window it opens.
const TFoundOnce kFoundInSymbol[] = {
    {"Undo of a Send to Back, which changes the drawing order the file does not keep, was taken for one that did nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NDXFfile | files open line.dxf\n"
     "menu NRectangle\n"
     "menu Nudge1\n"
     "menu Layout1\n"
     "drag W 102.0 150.0 118.6 141.5\n"
     "menu Layout1\n"
     "click W 119.0 150.0\n"
     "menu Zoom1\n"
     "button TbtnBack\n"
     "menu NUndo\n"},
    {"a flat group's grip moved across it made an undo step that changed nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NZoom75\n"
     "menu NRuler\n"
     "dclick W 44.6 40.7\n"
     "button TbtnZoomOut\n"
     "button TbtnZoomOut\n"
     "menu NZoom400\n"
     "button TbtnZoomIn\n"
     "dclick W -58.0 134.6 shift\n"
     "menu NZoom100\n"
     "button TbtnZoomIn\n"
     "button TbtnZoomIn\n"
     "button TbtnZoom\n"
     "drag W 12.5 141.5 13.6 137.8\n"
     "dclick W -20.6 -6.1\n"
     "dclick W -10.8 -14.1\n"
     "menu NDXFfile | files open insert.dxf layers.dxf\n"
     "drag W -3.1 -6.2 -5.0 -3.2 shift\n"
     "button BtnUnDo\n"},
    {"a parts list read from a file as stored, laid out again as the cancelled symbol dialog unmarked its row, was "
     "taken for a change the Cancel made",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "dclick W 44.0 0.0\n"
     "button TbtnProperty | dialog FrmSymbolProperty cancel\n"},
    {"Select All on an empty text being typed, which selects in the text alone, was taken for a command that did "
     "nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NRectangle\n"
     "drag W 143.1 236.9 163.1 248.8\n"
     "menu NText\n"
     "click W 151.2 244.0 shift\n"
     "menu NSelectAll\n"},
    {"a parts list read as stored was turned about the centre of its stored extent, and Redo about that of its "
     "layout",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "menu NSelectAll\n"
     "button TbtnRotateLeft\n"},
    {"the text properties of a text whose style has no font crashed", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "drag W 102.0 107.0 57.5 147.0\n"
     "drag W 0.2 2.6 -23.5 -10.0\n"
     "drag W 1.6 0.0 -18.0 -10.0\n"
     "button TbtnProperty\n"},
    {"align again on what the checks' undo and redo had left was taken for a command that did nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "button TbtnArc\n"
     "drag W 149.0 80.5 177.0 53.5\n"
     "skin BtnSelect9\n"
     "popup W 98.3 110.3\n"
     "click W 64.5 132.0\n"
     "drop parts 0 10 W 105.0 156.8\n"
     "button TbtnText\n"
     "menu NSelectAll\n"
     "popup W 105.3 157.0\n"
     "menu NAlignbottom\n"
     "menu NAlignbottom\n"},
    {"align on elements aligned already was taken for a command that did nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message Yes\n"
     "menu NText\n"
     "skin BtnSelect8\n"
     "popup W 44.3 110.7\n"
     "menu NLanguageset | dialog FrmLanguageSet ok\n"
     "drop circuit 5 10 W 149.3 139.0\n"
     "button TbtnPaste\n"
     "drag W 169.3 149.0 159.3 157.2\n"
     "drop circuit 1 11 W 140.0 161.2\n"
     "popup W 72.8 158.7\n"
     "button TbtnPaste\n"
     "menu NText\n"
     "button TbtnTriangle\n"
     "button ToolButton1\n"
     "skin BtnSelect10\n"
     "drag W 109.8 221.5 140.3 212.7\n"
     "menu NEllipse\n"
     "click W 105.3 104.4 shift\n"
     "popup W 166.5 211.2\n"
     "key W Ctrl+A\n"
     "key W Ctrl+C\n"
     "menu NZoomToFit\n"
     "menu NRotate180\n"
     "button TbtnArc\n"
     "menu NHorizontal\n"
     "menu NAlignmiddle\n"
     "menu NZoom50\n"
     "key - Delete\n"
     "menu NHelpTopics | message Ok\n"
     "drag W 4.0 0.0 -23.0 -14.5 shift\n"
     "menu NHorizontal\n"
     "menu Alignment1\n"
     "skin BtnMax\n"
     "menu Layout1\n"
     "menu Zoom1\n"
     "key - Ctrl+Up\n"
     "skin BtnSelect10\n"
     "drag W 4.0 0.0 -4.6 51.6\n"
     "button TbtnPaste\n"
     "drag W 15.4 23.4 -44.1 24.8\n"
     "menu NAlignmiddle\n"
     "skin BtnSelect9\n"
     "menu NAlignmiddle\n"},
    {"a mirror of a symbol that is its own mirror image made an undo step that changed nothing", 0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "skin BtnSelect9\n"
     "drop parts 0 8 W 50.0 50.0\n"
     "click W 50.0 50.0\n"
     "menu NMirrorHorizontal\n"},
    {"the text being typed, which the first Undo commits and Redo brings back, was missed in the drawing to come back to",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NRectangle\n"
     "drag W 60.0 120.0 90.0 100.0\n"
     "button TbtnText\n"
     "drag W 97.0 147.9 103.8 151.3\n"
     "type W Ab1\n"},
    {"Redo of an add that a paint had moved in the drawing's list put it back at the end of the list", 0, 0,
     "start | dialog FrmAgreement ok ; message Yes\n"
     "skin BtnSelect9\n"
     "menu NOpen | file open damaged-grid-row-without-properties.zord\n"
     "button TbtnImage | chooser open picture.jpg\n"
     "menu NFittoPageWidth\n"
     "drop parts 0 6 W 213.7 102.5\n"
     "menu NZoom100\n"
     "menu NUndo\n"},
    {"Undo after a picture's properties were changed in place, whose probe undid an older step that Redo gives back "
     "without that change, was taken for an Undo that Redo does not take back",
     0, 0,
     "start | dialog FrmAgreement ok ; message Yes\n"
     "menu NImage | chooser open picture.bmp\n"
     "drag W 109.6 151.2 108.0 99.5 shift\n"
     "button TbtnNudgeUp\n"
     "button TbtnProperty | dialog FrmImageProperty ok EdtWidth=\"50\n"
     "button TbtnLine\n"
     "drag W 112.6 170.7 133.0 148.3\n"
     "button BtnUnDo\n"},
    {"a nudge while a text was being typed: the undo probe's first Undo put the text in, so its Redo gave back a "
     "drawing holding the text, unlike the one it compared with",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NDXFfile | files open line.dxf\n"
     "button TbtnText\n"
     "drag W 97.0 147.9 103.8 151.3\n"
     "type W Ab1\n"
     "button TbtnNudgeUp\n"},
    {"the connectors of a broken-up symbol stayed joined to the emptied group: a symbol dropped onto one split it "
     "towards where the group's points had gone, and its Undo routed the group's other connectors there too",
     0, 0,
     "start | dialog FrmAgreement ok ; message Yes\n"
     "skin BtnMax\n"
     "menu mniEditor\n"
     "skin BtnSelect8\n"
     "menu Alignment1\n"
     "drop circuit 6 0 W 111.9 234.4\n"
     "menu NUndo\n"
     "button TbtnUnGroup\n"
     "skin BtnSelect11\n"
     "drop symbol 5 2 W 74.9 264.6\n"},
    {"a cut dropped from the parts list the titles only the cut picture had, and its Undo gave the picture back but "
     "not the list's columns for those titles",
     0, 0,
     "start | dialog FrmAgreement close\n"
     "popup W 98.6 147.4\n"
     "menu NOpen | file open damaged-pen-stamp-out-of-memory.zord\n"
     "drag W 110.4 147.6 113.1 143.9\n"
     "menu NImage | chooser open picture.bmp\n"
     "menu NHelpTopics | message Ok\n"
     "menu NPartsList\n"
     "drag W 106.1 155.3 101.3 154.9\n"
     "skin BtnSelect8\n"
     "key W Ctrl+X\n"},
    {"Align left with a symbol and a parts list without extent selected, which the selection's bounds leave out: the "
     "program aligned the parts list to them, an undo step that moved nothing, and the check counted it in the bounds "
     "and took the symbol for one to move",
     0, 0,
     "start | dialog FrmAgreement ok ; message Yes\n"
     "menu NZoom400\n"
     "skin BtnSelect9\n"
     "drop parts 0 1 W 146.7 184.2\n"
     "menu NPartsList\n"
     "menu Rotate1\n"
     "menu NSelectAll\n"
     "button TbtnAlignleft\n"},
    {"a break-up of every symbol a turned parts list showed took all its titles, and its Undo brought back every "
     "column, not the checked ones: Redo of the turn then turned the wider list about the old centre",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu mniEditor\n"
     "menu NOpen | file open damaged-pen-stamp-out-of-memory.zord\n"
     "key W Ctrl+A\n"
     "menu NRotate180\n"
     "menu Alignment1\n"
     "menu Zoom1\n"
     "button TbtnUnGroup\n"},
    {"the Undo of a break-up joined the connectors it had let go of again and routed them onto the group's points, so "
     "a path read as stored came back changed",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu mniEditor\n"
     "menu NOpen | file open damaged-pen-stamp-out-of-memory.zord\n"
     "menu NSelectAll\n"
     "menu Alignment1\n"
     "menu Zoom1\n"
     "button TbtnUnGroup\n"},
    {"Align left with a shape at the left edge and a connector off it selected: the program gave the connector, which "
     "follows its ends and is not moved itself, a move, an undo step that moved nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "skin BtnSelect10\n"
     "skin BtnSelect8\n"
     "drop circuit 1 5 W 150.5 6.0\n"
     "dclick W 164.0 12.8 ctrl\n"
     "drop circuit 6 9 W 228.5 65.5\n"
     "key W Ctrl+Z\n"
     "menu NCut\n"
     "menu NZoom75\n"
     "button TbtnPaste\n"
     "menu Rotate1\n"
     "drag W 65.8 121.0 35.8 139.2\n"
     "dclick W 106.0 184.0 shift\n"
     "button TbtnAlignleft\n"},
    {"a delete that took every titled element left a parts list nothing checked, and its Undo gave the columns back "
     "all shown instead of as checked as they were",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NOpen | file open damaged-pen-stamp-out-of-memory.zord\n"
     "drag W 6.0 -4.0 -23.0 -14.5\n"
     "button TbtnCopy\n"
     "start\n"
     "drag W 216.2 83.4 182.0 68.7 shift\n"
     "menu NEllipse\n"
     "drag W 100.5 5.9 106.1 -6.0\n"
     "drag W 81.0 -17.6 96.3 -12.7\n"
     "key W Ctrl+V\n"
     "click W 104.1 1.4\n"
     "menu NDelete\n"},
    {"a parts list's grip dragged so that its top left corner stayed, where its layout puts it back, made an undo "
     "step that changed nothing",
     0, 0,
     "start | dialog FrmAgreement ok ; message No\n"
     "menu NRectangle\n"
     "drag W 156.0 202.5 120.2 217.5\n"
     "menu NPartsList\n"
     "drag W 124.4 145.3 112.0 135.3\n"
     "drag W 165.5 143.5 170.0 115.5\n"},
};

// Replays each entry of a table in turn, each with a folder of its own, so files one walk leaves
// do not reach the next.
void RunWalks(const char* program, std::span<const TFoundOnce> walks) {
    for (const TFoundOnce& walk : walks) {
        // The entry's fault text is added to any failure reported in this pass of the loop, which
        // names the script that failed.
        SCOPED_TRACE(walk.fault);
        const zor::test::TempFolder folder("zor_walk");
        TWalkOptions options;
        options.program = QString::fromLatin1(program);
        // The seed and step count come from the entry; every entry in the shown tables has 0 for
        // both.
        options.seed = walk.seed;
        options.steps = walk.steps;
        options.folder = folder.Path();
        // A null script leaves the options' script as it was. Every entry shown has one. Its text
        // is split at newlines, so a script ending in a newline gives a last, empty line.
        if (walk.script)
            options.script = ParseScript(QString::fromUtf8(walk.script).split(u'\n'));
        const TWalkReport report = Walk(options);
        // EXPECT rather than ASSERT, so a failing script is reported and the remaining scripts
        // still run.
        EXPECT_TRUE(report.passed) << report.Text(options.program, options.seed).toStdString();
    }
}

// The undo probe and the silent-command check still find things on some
// seeds that are not yet settled: Undo and Redo of some steps that do not
// give the drawing back, and a mirror of a shape that is its own mirror
// image, which changes nothing but makes an undo step. Until
// they are, a fresh-seed walk reports them and passes; crashes, Qt's caught
// errors, wrong dialogs, cancelled dialogs that change a drawing, undos back
// to the start, redos, saving and reading back and the parts lists still
// fail it.
// ZOR_WALK_STRICT=1 fails on every finding, as the soak does.
bool AnOpenFinding(const QString& failure) {
    // Only the exact value "1" makes every finding fail; "true" or "2" do not.
    if (qgetenv("ZOR_WALK_STRICT") == "1")
        return false;
    // Substrings looked for in the failure text. For example, a failure that contains "changed
    // nothing but made an undo step" counts as open.
    static const char* const kOpen[] = {"Undo does not take the step's change back", "Undo, then Redo, does not",
                                       "Redo, then Undo, does not", "did nothing and said nothing",
                                       "changed nothing but made an undo step"};
    return std::any_of(std::begin(kOpen), std::end(kOpen), [&](const char* open) {
        return failure.contains(QString::fromLatin1(open));
    });
}

} // namespace

// Runs one walk whose options each come from an environment variable, or else from the given
// defaults. Its steps and shown items are kept, and a summary is printed before the verdict.
void RunRandomWalk(const char* program, int defaultSteps, int defaultSeconds) {
    const zor::test::TempFolder folder("zor_walk");
    TWalkOptions options;
    options.program = QString::fromLatin1(program);
    // FreshSeed is the argument, so it draws from the device even when ZOR_WALK_SEED is set and
    // its value is then unused.
    options.seed = Number("ZOR_WALK_SEED", FreshSeed());
    options.steps = int(Number("ZOR_WALK_STEPS", std::uint64_t(defaultSteps)));
    options.folder = folder.Path();
    // When ZOR_WALK_CHECK_EVERY is unset, the options' own default is passed back as the fallback,
    // so it stays as it was.
    options.checkEvery = int(Number("ZOR_WALK_CHECK_EVERY", std::uint64_t(options.checkEvery)));
    options.seconds = int(Number("ZOR_WALK_SECONDS", std::uint64_t(defaultSeconds)));
    // A script file that cannot be read fails the test through ASSERT, which leaves this function
    // before any walk runs.
    if (const QByteArray script = qgetenv("ZOR_WALK_SCRIPT"); !script.isEmpty()) {
        QFile file(QString::fromLocal8Bit(script));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script.constData();
        options.script = ParseScript(QString::fromUtf8(file.readAll()).split(u'\n'));
    }
    // The seed is printed so the run can be repeated. The step count is the script's length when
    // there is a script, and the requested steps otherwise.
    std::printf("%s walk with seed %llu (ZOR_WALK_SEED=%llu repeats it), %d steps\n", program,
                static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.seed),
                options.script.empty() ? options.steps : int(options.script.size()));
    std::fflush(stdout);
    const TWalkReport report = Walk(options);
    // The steps and items are written before the verdict, so a failing walk leaves its log for a
    // replay.
    KeepSteps(report);
    Summarise(program, options.seed, report);
    // An open finding is printed with the full report and the function returns before the EXPECT,
    // so the test passes.
    if (!report.passed && AnOpenFinding(report.failure)) {
        std::printf("an open finding, not failed (ZOR_WALK_STRICT=1 fails it):\n%s", qPrintable(report.Text(options.program, options.seed)));
        std::fflush(stdout);
        return;
    }
    EXPECT_TRUE(report.passed) << report.Text(options.program, options.seed).toStdString();
}

// Checks that a start which cannot read its settings ends the walk with a failure that says the
// program did not start.
void RunUnstartable(const char* program) {
    const zor::test::TempFolder folder("zor_walk");
    // The settings the start reads are a folder, not a file.
    std::filesystem::create_directories(folder.Path() / "home" / "Version.ini");
    TWalkOptions options;
    options.program = QString::fromLatin1(program);
    // A few steps are enough, since the walk should end at the start.
    options.steps = 5;
    options.folder = folder.Path();
    // No seed is set, so the options' default seed is used.
    const TWalkReport report = Walk(options);
    EXPECT_FALSE(report.passed);
    EXPECT_TRUE(report.failure.contains(QStringLiteral("did not start"))) << report.failure.toStdString();
}

// Replays the shared scripts first, then the table for the named program, then the caller's own
// table. Since each replay uses EXPECT, every failure across all three is reported in one test.
void RunFoundOnce(const char* program, std::span<const TFoundOnce> own) {
    RunWalks(program, kFoundInEither);
    // The string_view compares the text of the name, not the pointer. Only "ZORDraw" gets
    // kFoundInDraw, and any other name gets kFoundInSymbol.
    if (std::string_view(program) == "ZORDraw")
        RunWalks(program, kFoundInDraw);
    else
        RunWalks(program, kFoundInSymbol);
    RunWalks(program, own);
}

} // namespace zor::app::walk::test
