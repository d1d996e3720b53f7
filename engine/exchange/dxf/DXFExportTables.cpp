/*
 * Writes the header and tables sections of the DXF export. WriteHeader turns each text of
 * kHeaderVariables into groups: the name under code 9, then its code and value pairs, with the
 * extents taken from extent_ instead. WriteTables builds the view port, layer, line type and
 * application tables in the member table_ and hands that to the writer in one call. Both read
 * extent_, so it must hold the written extent before either runs.
 */
#include "exchange/dxf/DXFExport.h"

#include "exchange/dxf/DXFColors.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

#include <locale>
#include <sstream>
#include <vector>

namespace zor {

namespace {

// The header variables in order, each with its groups as code and value;
// a code without a value has an empty text. The extents are added apart.
constexpr const char* kHeaderVariables[] = {"$ACADVER 1 AC1009",
                                            "$INSBASE 10 0 20 0 30 0",
                                            "$EXTMIN",
                                            "$EXTMAX",
                                            "$LIMMIN 10 0 20 0",
                                            "$ORTHOMODE 70 0",
                                            "$REGENMODE 70 1",
                                            "$FILLMODE 70 1",
                                            "$QTEXTMODE 70 0",
                                            "$MIRRTEXT 70 1",
                                            "$DRAGMODE 70 2",
                                            "$LTSCALE 40 1",
                                            "$OSMODE 70 37",
                                            "$ATTMODE 70 1",
                                            "$TEXTSIZE 40 0.2",
                                            "$TRACEWID 40 0.05",
                                            "$TEXTSTYLE 7 STANDARD",
                                            "$CLAYER 8 0",
                                            "$CELTYPE 6 CONTINUOUS",
                                            "$CECOLOR 62 256",
                                            "$DIMSCALE 40 1",
                                            "$DIMASZ 40 0.18",
                                            "$DIMEXO 40 0.0625",
                                            "$DIMDLI 40 0.38",
                                            "$DIMRND 40 0",
                                            "$DIMDLE 40 0",
                                            "$DIMEXE 40 0.18",
                                            "$DIMTP 40 0",
                                            "$DIMTM 40 0",
                                            "$DIMTXT 40 0.18",
                                            "$DIMCEN 40 0.09",
                                            "$DIMTSZ 40 0",
                                            "$DIMTOL 70 0",
                                            "$DIMLIM 70 0",
                                            "$DIMTIH 70 1",
                                            "$DIMTOH 70 1",
                                            "$DIMSE1 70 0",
                                            "$DIMSE2 70 0",
                                            "$DIMTAD 70 0",
                                            "$DIMZIN 70 0",
                                            "$DIMASO 70 1",
                                            "$DIMSHO 70 1",
                                            "$DIMALT 70 0",
                                            "$DIMALTD 70 2",
                                            "$DIMALTF 40 25.4",
                                            "$DIMLFAC 40 1",
                                            "$DIMTOFL 70 0",
                                            "$DIMTVP 40 0",
                                            "$DIMTIX 70 0",
                                            "$DIMSOXD 70 0",
                                            "$DIMSAH 70 0",
                                            "$DIMSTYLE 2 STANDARD",
                                            "$DIMCLRD 70 0",
                                            "$DIMCLRE 70 0",
                                            "$DIMCLRT 70 0",
                                            "$DIMTFAC 40 1",
                                            "$DIMGAP 40 0.09",
                                            "$LUNITS 70 2",
                                            "$LUPREC 70 4",
                                            "$SKETCHINC 40 0.1",
                                            "$FILLETRAD 40 0",
                                            "$AUNITS 70 0",
                                            "$AUPREC 70 0",
                                            "$ELEVATION 40 0",
                                            "$PELEVATION 40 0",
                                            "$THICKNESS 40 0",
                                            "$LIMCHECK 70 0",
                                            "$BLIPMODE 70 0",
                                            "$CHAMFERA 40 0",
                                            "$CHAMFERB 40 0",
                                            "$SKPOLY 70 0",
                                            "$ANGBASE 50 0",
                                            "$ANGDIR 70 0",
                                            "$PDMODE 70 0",
                                            "$PDSIZE 40 0",
                                            "$PLINEWID 40 0",
                                            "$COORDS 70 1",
                                            "$SPLFRAME 70 0",
                                            "$SPLINETYPE 70 6",
                                            "$SPLINESEGS 70 8",
                                            "$ATTDIA 70 0",
                                            "$ATTREQ 70 1",
                                            "$HANDLING 70 22529",
                                            "$SURFTAB1 70 6",
                                            "$SURFTAB2 70 6",
                                            "$SURFTYPE 70 6",
                                            "$SURFU 70 6",
                                            "$SURFV 70 6",
                                            "$UCSORG 10 0 20 0 30 0",
                                            "$UCSXDIR 10 1 20 0 30 0",
                                            "$UCSYDIR 10 0 20 1 30 0",
                                            "$PUCSNAME 2",
                                            "$PUCSORG 10 0 20 0 30 0",
                                            "$PUCSXDIR 10 1 20 0 30 0",
                                            "$PUCSYDIR 10 0 20 1 30 0",
                                            "$USERI1 70 0",
                                            "$USERI2 70 0",
                                            "$USERI3 70 0",
                                            "$USERI4 70 0",
                                            "$USERI5 70 0",
                                            "$USERR1 40 0",
                                            "$USERR2 40 0",
                                            "$USERR3 40 0",
                                            "$USERR4 40 0",
                                            "$USERR5 40 0",
                                            "$WORLDVIEW 70 1",
                                            "$SHADEDGE 70 3",
                                            "$SHADEDIF 70 70",
                                            "$TILEMODE 70 1",
                                            "$MAXACTVP 70 64",
                                            "$PLIMCHECK 70 0",
                                            "$PEXTMIN 10 0 20 0 30 0",
                                            "$PEXTMAX 10 0 20 0 30 0",
                                            "$PLIMMIN 10 0 20 0",
                                            "$PLIMMAX 10 12 20 9",
                                            "$UNITMODE 70 0",
                                            "$VISRETAIN 70 1",
                                            "$PLINEGEN 70 0",
                                            "$PSLTSCALE 70 1"};

// One entry of the line type table: the name goes under code 2, the description under code 3, the
// total under 40 and each element under 49. A positive element is a dash, a negative one a gap and
// a zero a dot, so the total sums their absolute values, e.g. DASHDOT 0.5 + 0.25 + 0 + 0.25 = 1.
struct TLineType {
    const char* name;
    const char* description;
    double total;
    std::vector<double> elements;
};

// Each pattern's elements add up to its total.
const std::vector<TLineType>& LineTypes() {
    // Built on the first call and shared by every later one, so the count written under code 70
    // and the entries written after it come from the same vector.
    static const std::vector<TLineType> types = {
        {"CONTINUOUS", "Solid line", 0, {}},
        {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", 0.75, {0.5, -0.25}},
        {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", 2, {1.25, -0.25, 0.25, -0.25}},
        {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", 1, {0.5, -0.25, 0, -0.25}},
        {"DIVIDE", "Divide ____ . . ____ . . ____ . . ____ . . ____", 1.25, {0.5, -0.25, 0, -0.25, 0, -0.25}},
        {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . .", 0.35, {0.1, -0.25}},
        {"PHANTOM", "Phantom ______  __  __  ______  __  __  ______", 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ _", 0.375, {0.25, -0.125}},
        {"BORDER", "Border __ __ . __ __ . __ __ . __ __ . __ __ .", 1.75, {0.5, -0.25, 0.5, -0.25, 0, -0.25}}};
    return types;
}

} // namespace

// Each variable is one text of space-separated tokens; a value is always a single token, so no
// value may hold a space.
void TDXFExport::WriteHeader() {
    writer_.BeginSection(0);
    for (const char* variable : kHeaderVariables) {
        // Read with the classic locale so that the integer codes parse the same whatever the
        // global locale is.
        std::istringstream parts(variable);
        parts.imbue(std::locale::classic());
        std::string name;
        parts >> name;
        writer_.WriteGroup(9, name);
        // The extents are not in the text: $EXTMIN takes the left and bottom of extent_, $EXTMAX
        // the right and top, both with a z of 0.
        if (name == "$EXTMIN" || name == "$EXTMAX") {
            const bool min = name == "$EXTMIN";
            writer_.WriteGroup(10, min ? extent_.Left : extent_.Right);
            writer_.WriteGroup(20, min ? extent_.Bottom : extent_.Top);
            writer_.WriteGroup(30, 0.0);
            continue;
        }
        std::int32_t code = 0;
        // Pairs are read as code then value. For "$ACADVER 1 AC1009" this writes code 1 with
        // "AC1009". For "$PUCSNAME 2" the value read fails, so code 2 is written with an empty
        // text; the failed stream then ends the loop.
        while (parts >> code) {
            std::string value;
            parts >> value;
            writer_.WriteGroup(code, value);
        }
    }
    writer_.EndSection();
}

void TDXFExport::WriteTables() {
    // The view port is centred on the extent and sized by it; the width and height are read once
    // here for the codes 40 and 41.
    const TCADPoint center = CADRectCenter(extent_);
    const double width = CADRectWidth(extent_);
    const double height = CADRectHeight(extent_);
    writer_.BeginSection(2);

    // table_ is a member, so it is cleared first; otherwise groups left from an earlier use would
    // be written again in this section.
    table_.Clear();
    table_.Add(0, "TABLE");
    table_.Add(2, "VPORT");
    table_.Add(0, "VPORT");
    table_.Add(2, "*ACTIVE");
    // The pairs are written in array order as reals. Code 41 is width over height, e.g. 200 by 100
    // gives 2; a height of 0 gives 1 instead of a division by zero.
    const std::pair<int, double> viewport[] = {
        {70, 0},  {10, 0}, {20, 0}, {11, 1}, {21, 1}, {12, center.X}, {22, center.Y},
        {13, 0},  {23, 0}, {14, 1}, {24, 1}, {15, 0}, {25, 0},        {16, 0},
        {26, 0},  {36, 1}, {17, 0}, {27, 0}, {37, 0}, {40, width},    {41, height == 0 ? 1 : width / height},
        {42, 50}, {43, 0}, {44, 0}, {50, 0}, {51, 0}, {71, 0},        {72, 1000},
        {73, 1},  {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}};
    for (const auto& [code, value] : viewport)
        table_.AddReal(code, value);
    table_.Add(0, "ENDTAB");

    // The layer table's code 70 holds the number of layers, and one LAYER entry follows for each,
    // in the document's order.
    const TLayers& layers = document_.GetLayers();
    table_.Add(0, "TABLE");
    table_.Add(2, "LAYER");
    table_.AddInteger(70, layers.Count());
    for (int i = 0; i < layers.Count(); ++i) {
        const TLayer& layer = *layers.GetItem(i);
        table_.Add(0, "LAYER");
        // Layers are named by their decimal index, so the third layer is "2"; the header's $CLAYER
        // of "0" therefore names the first layer.
        table_.Add(2, std::to_string(i));
        table_.AddInteger(70, 0);
        // The colour comes from the layer's default line colour only when the layer uses its
        // default style; otherwise the value 0 is passed to ColorToACI.
        table_.AddInteger(
            62, ColorToACI(layer.GetUseDefaultStyle() ? layer.GetDefaultStyle().GetLineProperties().GetColor() : 0));
        // Every layer gets the CONTINUOUS line type, whatever its style; line types are left to
        // the entities.
        table_.Add(6, "CONTINUOUS");
    }
    table_.Add(0, "ENDTAB");

    table_.Add(0, "TABLE");
    table_.Add(2, "LTYPE");
    // The count is the number of entries in LineTypes, nine, and every one of them is written
    // after it.
    table_.AddInteger(70, static_cast<std::int32_t>(LineTypes().size()));
    for (const TLineType& type : LineTypes()) {
        table_.Add(0, "LTYPE");
        table_.Add(2, type.name);
        table_.AddInteger(70, 0);
        table_.Add(3, type.description);
        table_.AddInteger(72, 65);
        // Code 73 gives the number of pattern elements, and exactly that many 49 groups follow;
        // CONTINUOUS writes 73 as 0, a total of 0 and no 49 group.
        table_.AddInteger(73, static_cast<std::int32_t>(type.elements.size()));
        table_.AddReal(40, type.total);
        for (const double element : type.elements)
            table_.AddReal(49, element);
    }
    table_.Add(0, "ENDTAB");

    // A single application entry, written with flags 0, is the only APPID record.
    table_.Add(0, "TABLE");
    table_.Add(2, "APPID");
    table_.Add(0, "APPID");
    table_.Add(2, "ZORDraw");
    table_.AddInteger(70, 0);
    table_.Add(0, "ENDTAB");
    // The four tables reach the writer together, only after all of them are built, and between the
    // opening and closing of the tables section.
    writer_.WriteTable(table_);
    writer_.EndSection();
}

} // namespace zor
