/*
 * Pins the generated type-library constants against fixed expectations. These cover the order and
 * identifiers of every type info, the formatting of the named GUIDs, the packed layout of the
 * point and rectangle records, enumeration values, and lines that must appear in the readable
 * description file. Each test compares generated data with literal tables, so a change to the
 * library shows up as a failing row named by SCOPED_TRACE or its row index.
 */
#include "typelib/VecdraftControl.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace zor::vecdraft {
namespace {

TEST(TypeLib, EveryTypeHasItsIdentifierInTheLibrarysOrder) {
    struct Expected {
        const char* name;
        const char* guid;
    };
    const Expected expected[] = {
        {"IVecdraft", "{5DE78A9F-B7E5-46DE-850F-F4D0D415D7A8}"},
        {"IVecdraftEvents", "{ACCA5625-206C-4257-A9DD-3B5D28424E78}"},
        {"Vecdraft", "{7F0517A8-3D70-4441-A007-4E7FE48C99D3}"},
        {"TxMouseButton", "{C24044E5-3D3D-44B7-844F-296F7499C438}"},
        {"TxCADPoint", "{91F589D9-4E4E-4B17-84B3-24542B72904F}"},
        {"ILayer", "{A6316954-4F56-486F-9BC7-2EF741122555}"},
        {"IElement", "{ACE08512-5AF6-47CC-A053-39525AFAB633}"},
        {"IStyle", "{D192A27E-0916-4779-844D-4B54B57F55BB}"},
        {"IElements", "{5828F4B1-416F-4E83-9C3B-58AAA96D7BB8}"},
        {"TxAlignElement", "{A518DEE4-7914-457A-81FC-EA3A828A56D3}"},
        {"IProperties", "{086F430C-BEAE-4D68-88EB-48C1EEC6E955}"},
        {"TxElementType", "{39BF531B-B7A7-4AC0-87C8-39F38BBA5D20}"},
        {"TxGeometryType", "{E64B64A2-0E1F-4AF0-B070-0052194B69A5}"},
        {"TxFitArea", "{49BCA1AC-EC87-4394-9551-F8387F177DFB}"},
        {"TxSameSizeType", "{F9AA20E2-6982-4558-B063-04DA42D3976D}"},
        {"TxSpaceElementType", "{7754583E-28CE-412B-82FB-C04A048E6F85}"},
        {"IPoints", "{48945161-504A-4A3D-ADF7-DE206DA7693E}"},
        {"IConnectorElement", "{74B83817-9C15-4F56-A74C-EFCC70302C02}"},
        {"IGridElement", "{B86DCC0A-B4CD-48FC-8B07-C2D14A5FAEC6}"},
        {"ITitles", "{4DFF10CB-7DA8-413C-9ECA-EA652774C501}"},
        {"TxSelectAction", "{B0F9A2C5-A8E4-4EC3-AD4A-31AE1AD7411C}"},
        {"IOleElement", "{9E2373ED-3E42-4890-8557-917782E48E6F}"},
        {"TxCADRect", "{DB438D1E-493D-45B8-8419-1848E2086D29}"},
        {"Properties", "{50FA4FD4-5025-4276-BEF8-8A0AEC5B14F7}"},
        {"TxSaveType", "{448E0948-0607-4B80-A587-3C425DCB4E4D}"},
        {"TxGridSaveType", "{08FB2EF3-D9FF-44F1-8732-81F104D7F74D}"},
        {"TxSnapType", "{F2F02F9D-6316-49C0-8450-B00AEED90D02}"},
        {"TxTextHorizontalAlignType", "{67C8E620-58AA-4270-89B8-733F4CB9B95D}"},
        {"TxTextVerticalAlign", "{874B5B67-16AC-4717-A9B6-552B9E156502}"},
        {"TxSortDirection", "{C7B5C29E-FCC9-4FCD-B454-26674203D394}"},
        {"TxSpanLineType", "{FA116556-D4F4-4F7E-97B8-05CABAFE5922}"},
        {"TxPrintOutRange", "{8C0327AE-71B7-4E0A-8597-701B8F33E5FB}"},
        {"ILabelElement", "{A6F44E0B-A276-44AC-907A-67E76F4F33A0}"},
        {"TxSaveAsRange", "{77EFE09D-1702-43D4-A7E6-5135DA31D174}"},
        {"TxPrintPaperSizes", "{2F47229D-E745-4754-98BE-8D6100BD6091}"},
    };
    // The size is asserted first so the indexed loop stays within kTypeInfos. Entries are compared
    // by position, so order matters as much as content.
    ASSERT_EQ(std::size(kTypeInfos), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(kTypeInfos[i].name, expected[i].name);
        // GUID::ToString gives the braced, upper-case, hyphenated form used in the table.
        EXPECT_EQ(kTypeInfos[i].guid.ToString(), expected[i].guid);
    }
}

TEST(TypeLib, NamedIdentifiersFormatToTheirStrings) {
    struct Expected {
        const GUID& guid;
        const char* text;
    };
    // The class and record identifiers repeat those of the Vecdraft, Properties, TxCADPoint and
    // TxCADRect entries in the previous test, so both tables must change together.
    const Expected expected[] = {
        {LIBID_VecdraftControl, "{7F549A0C-72AC-41A6-AA09-92FBAE554C89}"},
        {CLSID_Vecdraft, "{7F0517A8-3D70-4441-A007-4E7FE48C99D3}"},
        {CLSID_Properties, "{50FA4FD4-5025-4276-BEF8-8A0AEC5B14F7}"},
        {IID_IVecdraft, "{5DE78A9F-B7E5-46DE-850F-F4D0D415D7A8}"},
        {DIID_IVecdraftEvents, "{ACCA5625-206C-4257-A9DD-3B5D28424E78}"},
        {IID_ILayer, "{A6316954-4F56-486F-9BC7-2EF741122555}"},
        {IID_IElement, "{ACE08512-5AF6-47CC-A053-39525AFAB633}"},
        {IID_IStyle, "{D192A27E-0916-4779-844D-4B54B57F55BB}"},
        {IID_IElements, "{5828F4B1-416F-4E83-9C3B-58AAA96D7BB8}"},
        {IID_IProperties, "{086F430C-BEAE-4D68-88EB-48C1EEC6E955}"},
        {IID_IPoints, "{48945161-504A-4A3D-ADF7-DE206DA7693E}"},
        {IID_ITitles, "{4DFF10CB-7DA8-413C-9ECA-EA652774C501}"},
        {IID_IConnectorElement, "{74B83817-9C15-4F56-A74C-EFCC70302C02}"},
        {IID_IGridElement, "{B86DCC0A-B4CD-48FC-8B07-C2D14A5FAEC6}"},
        {IID_IOleElement, "{9E2373ED-3E42-4890-8557-917782E48E6F}"},
        {IID_ILabelElement, "{A6F44E0B-A276-44AC-907A-67E76F4F33A0}"},
        {TxCADPoint::kRecordId, "{91F589D9-4E4E-4B17-84B3-24542B72904F}"},
        {TxCADRect::kRecordId, "{DB438D1E-493D-45B8-8419-1848E2086D29}"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(e.guid.ToString(), e.text);
}

TEST(TypeLib, RecordsArePackedLittleEndianFields) {
    // Alignment 1 with doubles at 8-byte steps means no padding: a point is three doubles and a
    // rectangle two points.
    static_assert(sizeof(TxCADPoint) == 24 && alignof(TxCADPoint) == 1);
    static_assert(sizeof(TxCADRect) == 48 && alignof(TxCADRect) == 1);
    static_assert(offsetof(TxCADPoint, y) == 8 && offsetof(TxCADPoint, z) == 16);
    static_assert(offsetof(TxCADRect, RightBottom) == 24);
    const TxCADRect rect{{1, 2, 3}, {4, 5, 6}};
    double fields[6];
    // Copying the rectangle into six doubles reads its fields in order, so index 1 is the first
    // point's y and index 3 the second point's x.
    std::memcpy(fields, &rect, sizeof rect);
    EXPECT_EQ(fields[1], 2.0);
    EXPECT_EQ(fields[3], 4.0);
}

TEST(TypeLib, EnumerationsCarryTheirListedValues) {
    struct Expected {
        std::int32_t actual;
        std::int32_t value;
    };
    const Expected expected[] = {
        {mbMiddle, 2},         {aeVerticalClient, 5}, {etOle, 7},
        {gtArrowHead, 12},     {faPageWidth, 3},      {ssHeight, 1},
        {seVertical, 1},       {saDeselectAll, 3},    {stWMF, 3},
        {gstXLS, 2},           {stNone, 0},           {stConnectionPoint, 64},
        {stMM, 128},           {thaRight, 2},         {tvaBottom, 2},
        {tsdDescending, 1},    {tslRoundness, 1},     {tPrintCurrentView, 4},
        {tSaveCurrentView, 2}, {tPaperSizeLetter, 1}, {tPaperSizeA3, 8},
        {tPaperSizeA4, 9},     {tPaperSizeA5, 11},    {tPaperSizeA2, 66},
    };
    // Each row pairs an enumerator with its listed value, and the row index in the failure message
    // identifies which one moved.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(expected[i].actual, expected[i].value) << "row " << i;
    // The enumeration must occupy four bytes.
    static_assert(sizeof(TxSnapType) == 4);
}

TEST(TypeLib, TheReadableDescriptionListsSlotsAndTheContractChanges) {
    // ZOR_TYPELIB_DESCRIPTION names the description file, which is read whole into one string.
    std::ifstream in(ZOR_TYPELIB_DESCRIPTION);
    ASSERT_TRUE(in);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Each entry is matched as a substring. Entries with leading spaces or a trailing newline must
    // also match the slot prefix or the line end exactly.
    const char* lines[] = {
        "library VecdraftControl {7F549A0C-72AC-41A6-AA09-92FBAE554C89} version 1.0, locale 0x409",
        "    slot 7 [id(201)] Resize()\n",
        "[id(290)] PrintOut(TxPrintOutRange PrintRange, long FromPage, long ToPage, VARIANT_BOOL "
        "ScaleCurrentViewToPaper, BSTR PrinterName, long Copies, VARIANT DeviceMode, int AOrientation)\n",
        "[id(298)] SaveCopyToFile(BSTR FileName)\n",
        "[id(203), propget] Handle(): long\n",
        "[id(214)] OnViewkeyUp(long Key, long Shift)\n",
        "[id(215)] AddLabel(BSTR LableValue, long Position)\n",
        "[id(301)] SaveToStream([in, out] VARIANT AStream)\n",
        "interface IConnectorElement : IElement {74B83817-9C15-4F56-A74C-EFCC70302C02}",
        "    slot 42 [id(301), propget] BeginElement(): IElement*\n",
    };
    // On failure the message prints the missing line.
    for (const char* line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

} // namespace
} // namespace zor::vecdraft
