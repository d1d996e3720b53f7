// The document members: page size, drawing files, a new drawing, the change
// state and element lists from the host.

#include "control/vecdraft/DrawingFile.h"
#include "control/vecdraft/MemberGuard.h"
#include "control/vecdraft/SettingLimits.h"
#include "control/vecdraft/ToolRestart.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "exchange/files/SaveFileStream.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/records/StreamUtils.h"
#include "tools/CADEventServer.h"
#include "tools/CADTool.h"
#include "tools/select/SelectTool.h"

#include <QFileInfo>

namespace zor {

using namespace vecdraft;
using com::BString;
using com::E_POINTER;
using com::HRESULT;
using com::S_OK;

namespace {

// Turns a host's UTF-16 file name into the QString that the file classes take.
QString FileNameOf(const BString& fileName) {
    return QString::fromStdU16String(fileName);
}

// The page size that still shows connection points as editable ends there.
constexpr double kPageHeightWithoutPointEditing = 297;

} // namespace

// Reads the width from the view, which put_PageWidth sets together with the document.
HRESULT TVecdraft::get_PageWidth(double* result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = View().GetPageWidth();
        return S_OK;
    });
}

HRESULT TVecdraft::put_PageWidth(double value) {
    // The limit test and the refusal text go to member::PutIf, and the body gives the view and the
    // document the same width.
    return member::PutIf(limits::IsPageSide(value), u"The page width must be above 0 and at most 1000000 mm", [&] {
        View().SetPageWidth(value);
        Document().SetPageWidth(value);
    });
}

HRESULT TVecdraft::get_PageHeight(double* result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        *result = View().GetPageHeight();
        return S_OK;
    });
}

// Works like put_PageWidth, with one extra step for a single height value.
HRESULT TVecdraft::put_PageHeight(double value) {
    return member::PutIf(limits::IsPageSide(value), u"The page height must be above 0 and at most 1000000 mm", [&] {
        View().SetPageHeight(value);
        Document().SetPageHeight(value);
        // This runs only for a height of exactly 297, and only when the first tool in tools_ is a
        // select tool, which then gets connection point editing set to 0. Any other height, an
        // empty tools_ or another first tool leaves that setting as it was.
        if (value == kPageHeightWithoutPointEditing && !tools_.empty())
            if (auto* select = dynamic_cast<TSelectTool*>(tools_.front().get()))
                select->SetConnectionPointEditing(0);
    });
}

// The file is opened first. Any open text edit is then ended, the drawing is written, and the undo
// state is dropped and the document marked unchanged.
HRESULT TVecdraft::SaveToFile(const BString& fileName) {
    return Guard(IID_IVecdraft, [&] {
        TSaveFileStream file(FileNameOf(fileName));
        // A text still being typed belongs to what the user saves.
        TToolRestart tool(EventServer());
        if (View().TextEditorShowing())
            tool.Stop();
        SaveDrawing(View(), file);
        // What is saved cannot be undone any more.
        TEditService& service = EditService();
        service.History().Clear();
        service.RemovedElements().Clear();
        // Clears the document's own flag, which is one of the two tests get_IsChange makes.
        Document().SetModified(false);
    });
}

// Writes the same drawing as SaveToFile but leaves an open text edit, the history and the modified
// flag alone, so get_IsChange answers as it did before.
HRESULT TVecdraft::SaveCopyToFile(const BString& fileName) {
    return Guard(IID_IVecdraft, [&] {
        TSaveFileStream file(FileNameOf(fileName));
        SaveDrawing(View(), file);
    });
}

HRESULT TVecdraft::LoadFromFile(const BString& fileName) {
    return Guard(IID_IVecdraft, [&] {
        const QString name = FileNameOf(fileName);
        // A missing file is not an error: the call returns S_OK and keeps the current drawing.
        if (!QFileInfo::exists(name))
            return S_OK;
        io::FileStream file(LocalFileName(name), io::FileStream::Mode::Read);
        TEditService& service = EditService();
        // The hold lasts until the lambda ends, so it covers both the release of the old drawing
        // and the reading of the new one.
        const TEditHold held(service);
        // A host may replace the drawing from inside a view event, in the
        // middle of a gesture: the tool lets go of the old drawing first.
        TToolRestart tool(EventServer());
        ReadDrawing(View(), file, [&] {
            tool.Stop();
            service.ReleaseDrawing();
        });
        // A freshly read drawing counts as unchanged.
        Document().SetModified(false);
        return S_OK;
    });
}

// Runs the load callback's steps at once, in the same order: stop the tool, then release the
// drawing. It then empties the view's document, adds the standard layers and marks the result
// unchanged.
HRESULT TVecdraft::New() {
    return Guard(IID_IVecdraft, [&] {
        TEditService& service = EditService();
        const TEditHold held(service);
        TToolRestart tool(EventServer());
        tool.Stop();
        service.ReleaseDrawing();
        View().ClearDocument();
        AddStandardLayers(Document());
        Document().SetModified(false);
    });
}

HRESULT TVecdraft::get_IsChange(com::VARIANT_BOOL* result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return E_POINTER;
        // The drawing counts as changed if either test fires: the history is off its saved point,
        // or the flag is set. With the history at its saved point and the flag clear the answer is
        // VARIANT_FALSE, and either one alone gives VARIANT_TRUE.
        const bool changed = !EditService().History().AtSavedState() || Document().IsModified();
        *result = changed ? com::VARIANT_TRUE : com::VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT TVecdraft::put_IsChange(com::VARIANT_BOOL value) {
    return Guard(IID_IVecdraft, [&] {
        // Any nonzero value counts as true, not only VARIANT_TRUE.
        const bool changed = value != com::VARIANT_FALSE;
        // Setting false also marks the history saved, so both tests in get_IsChange then read
        // unchanged. Setting true only raises the flag, which alone makes get_IsChange report a
        // change whatever the history holds.
        if (!changed)
            EditService().History().MarkSaved();
        Document().SetModified(changed);
    });
}

// The host's variant is copied into a memory stream, read into elements by the edit service, and
// loaded with the view's current center.
HRESULT TVecdraft::LoadElements(const com::Variant& elementsData) {
    return Guard(IID_IVecdraft, [&] {
        io::MemoryStream record;
        VariantToMemoryStream(elementsData, record);
        TEditService& service = EditService();
        service.LoadElements(service.ReadElements(record.Bytes()), View().GetCenter());
    });
}

} // namespace zor
