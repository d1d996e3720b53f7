#include "ElementAccess.h"
#include "ElementCode.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include "database/DMSymbol.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include <array>

namespace zor::app {

namespace {

// The drawing frames, kept out of the parts list.
bool IsDrawingFrame(const QString& addName) {
    static const std::array<QString, 4> frames = {QStringLiteral("Frame-A1 L"), QStringLiteral("Frame-A2 L"),
                                                  QStringLiteral("Frame-A3 L"), QStringLiteral("Frame-A4 P")};
    return std::find(frames.begin(), frames.end(), addName) != frames.end();
}

void ShowConnectorCode(vecdraft::IElement& element, int depth = 0) {
    Check(element.put_BConnectorCode(com::VARIANT_TRUE));
    // Element trees are bounded by the engine; this only guards the walk.
    if (depth > 64)
        return;
    com::ComPtr<vecdraft::IElements> children;
    Check(element.get_Elements(children.Put()));
    if (!children)
        return;
    const std::int32_t count = CountOf(*children.Get());
    for (std::int32_t i = 0; i < count; ++i)
        ShowConnectorCode(*ItemOf(*children.Get(), i).Get(), depth + 1);
}

void SetIsTitles(vecdraft::IProperties& properties, std::int32_t index) {
    std::int32_t count = 0;
    Check(properties.get_Count(&count));
    if (index >= 0 && index < count)
        Check(properties.put_IsTitles(index, com::VARIANT_FALSE));
}

} // namespace

// The notice comes for every element an executed add places, redone, pasted
// and imported ones and a group's members among them: the members come with
// their group and are left alone, and only a shape, connector or socket
// without a code is given its properties.
void TFrmDrawCAD::ElementAfterAdd(vecdraft::IElement& element) {
    if (GCADInfo && GCADInfo->GetShowConnectorCodeType() == 1)
        ShowConnectorCode(element);
    if (HasParent(element))
        return;
    // A code the element brings counts for those given after it.
    if (batchCodes_)
        batchCodes_->Note(PropertyText(*PropertiesOf(element).Get(), propertyNames_.Effective(TStandardProperty::Code)));
    const vecdraft::TxElementType kind = KindOf(element);
    switch (kind) {
    case vecdraft::etGeometry:
    case vecdraft::etConnector:
    case vecdraft::etConnectorSocket: {
        const com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(element);
        if (HasProperty(*properties.Get(), propertyNames_.Effective(TStandardProperty::Code)))
            break;
        if (kind == vecdraft::etGeometry)
            InitialiseShape(*properties.Get());
        else
            InitialiseConnector(element, kind == vecdraft::etConnectorSocket);
        break;
    }
    case vecdraft::etElement:
        if (!NoteSymbol(element))
            return;
        break;
    default:
        break;
    }
    if (main_)
        main_->ReturnSelectTool();
}

QString TFrmDrawCAD::NextCode(const QString& code) {
    const QString property = propertyNames_.Effective(TStandardProperty::Code);
    if (codeBatches_ == 0)
        return NextElementCode(Control(), property, code);
    if (!batchCodes_)
        batchCodes_.emplace(Control(), property);
    QString next = batchCodes_->Next(code);
    batchCodes_->Note(next);
    return next;
}

TFrmDrawCAD::TCodeBatch::TCodeBatch(TFrmDrawCAD* window) : window_(window) {
    if (window_)
        ++window_->codeBatches_;
}

TFrmDrawCAD::TCodeBatch::~TCodeBatch() {
    if (window_ && --window_->codeBatches_ == 0)
        window_->batchCodes_.reset();
}

void TFrmDrawCAD::AddExtraNames(vecdraft::IProperties& properties) {
    for (const QString& name : propertyNames_.Added)
        AddProperty(properties, name, {});
}

void TFrmDrawCAD::InitialiseShape(vecdraft::IProperties& properties) {
    Check(properties.Clear());
    AddProperty(properties, propertyNames_.Effective(TStandardProperty::Code), NextCode(QStringLiteral("B1")));
    for (const TStandardProperty name : {TStandardProperty::Name, TStandardProperty::Model, TStandardProperty::Comment})
        AddProperty(properties, propertyNames_.Effective(name), {});
    AddExtraNames(properties);
    elementNames_.AppendEmpty();
}

void TFrmDrawCAD::InitialiseConnector(vecdraft::IElement& element, bool socket) {
    const com::ComPtr<vecdraft::IProperties> held = PropertiesOf(element);
    vecdraft::IProperties& properties = *held.Get();
    for (const QString& name : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id")})
        SetIsTitles(properties, AddProperty(properties, propertyNames_.Lookup(name), {}));
    SetIsTitles(properties, 2);
    AddProperty(properties, propertyNames_.Effective(TStandardProperty::Code),
                NextCode(socket ? QStringLiteral("B1") : QStringLiteral("C1")));
    const QString nameProperty = propertyNames_.Effective(TStandardProperty::Name);
    AddProperty(properties, nameProperty, socket ? QStringLiteral("T-fitting") : GPropertyConnectorName);
    AddProperty(properties, propertyNames_.Effective(TStandardProperty::Model), {});
    AddProperty(properties, propertyNames_.Effective(TStandardProperty::Comment), {});
    AddProperty(properties, propertyNames_.Effective(TStandardProperty::SymbolID),
                socket ? QStringLiteral("X") : QStringLiteral("0"));
    SetIsTitles(properties, 6);
    AddExtraNames(properties);
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    elementNames_.Append(PropertyText(properties, nameProperty), id);
}

// False for a symbol without a symbol ID, which is left as it came.
bool TFrmDrawCAD::NoteSymbol(vecdraft::IElement& element) {
    const com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(element);
    const QString symbolId = PropertyText(*properties.Get(), propertyNames_.Effective(TStandardProperty::SymbolID));
    if (symbolId.isEmpty())
        return false;
    if (TDMSymbol* database = main_ ? main_->DMSymbol() : nullptr;
        database && IsDrawingFrame(database->GetSymbolAddNameBySymbolID(symbolId)))
        Check(element.put_ShowInDetailList(com::VARIANT_FALSE));
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    elementNames_.Append(PropertyText(*properties.Get(), propertyNames_.Effective(TStandardProperty::Name)), id);
    return true;
}

} // namespace zor::app
