// Shows the sample circuit with three embedded files in a real window and
// saves what the screen shows, for a look by eye: ole_window_check
// [output.png]; a closer look goes beside it as output-zoomed.png. The files
// are of types icon themes know and do not know, and one object was made
// larger. Needs an X display (run it under xvfb-run); without one it exits
// with 77.

#include "../tests/SampleDrawing.h"
#include "WindowCheck.h"

#include "model/geometry/ImageGeometry.h"
#include "model/ole/FileChooser.h"
#include "model/ole/OleEditService.h"
#include "model/ole/OleElement.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>

namespace {

// Answers the file dialog with a file prepared here.
class PreparedChooser final : public zor::IFileChooser {
public:
    std::string file;
    std::optional<std::string> ChooseFileToOpen(const std::string&) override { return file; }
};

// The edit service's part that objects use, over the view.
class ViewOleService final : public zor::IOleEditService {
public:
    ViewOleService(zor::TCADView& view, zor::IFileChooser& chooser) : view_(view), chooser_(chooser) {}
    zor::ITextMeasurer* GetTextMeasurer() override { return nullptr; }
    double GetDisplayScale() const override { return view_.GetDisplayScale(); }
    double PixelsToWorld(std::int32_t pixels) const override { return view_.PixelsToWorld(pixels); }
    std::int64_t WorldToPixels(double length) const override { return view_.WorldToPixels(length); }
    void RefreshSelectionMarks() override {}
    void Repaint() override { view_.Refresh(true); }
    zor::TOleServices GetOleServices() override { return {&chooser_, nullptr, nullptr}; }

private:
    zor::TCADView& view_;
    zor::IFileChooser& chooser_;
};

} // namespace

int main(int argc, char** argv) {
    if (!zor::check::UseDisplay())
        return 77;
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/ole_check.png");

    zor::test::SampleDrawing drawing;
    zor::TCADView view;
    if (!zor::check::ShowView(view, drawing.document, QStringLiteral("Embedded objects check")))
        return 1;

    QTemporaryDir folder;
    PreparedChooser chooser;
    ViewOleService service(view, chooser);
    const struct {
        const char* name;
        zor::TCADPoint centre;
        double width, height; // mm; 0: the object's own size
    } files[] = {{"Valve V1 datasheet.pdf", {60, 60, 0}, 0, 0},
                 {"cylinder.stp", {150, 60, 0}, 0, 0},
                 {"Clamping sequence.txt", {105, 35, 0}, 48, 32}};
    for (const auto& f : files) {
        chooser.file = folder.filePath(QString::fromUtf8(f.name)).toStdString();
        std::ofstream(chooser.file) << "%PDF-1.4\n";
        // As the edit service makes an object: a 4 x 4 square at the point, then the dialog.
        auto element = std::make_unique<zor::TOLEElement>(&drawing.document);
        auto image = std::make_unique<zor::TImageGeometry>();
        image->SetPointArray({f.centre, {0, 2, 0}, {2, 0, 0}});
        element->SetGeometry(std::move(image));
        element->SetEditService(&service);
        if (!element->GetContainer().InsertObjectDialog()) {
            std::fprintf(stderr, "no object was made\n");
            return 1;
        }
        if (f.width > 0) {
            // As a resize request does: the element's size becomes the object's.
            auto& frame = static_cast<zor::TImageGeometry&>(*element->GetGeometry());
            frame.SetAxis1({0, f.height / 2, 0});
            frame.SetAxis2({-f.width / 2, 0, 0});
            element->GetContainer().ShowObject();
            element->GetContainer().UpdateObject();
        }
        drawing.Add(std::move(element), drawing.layer);
    }

    view.FitTo(1);
    if (!zor::check::SaveScreen(view, output))
        return 1;
    view.ZoomWindow({35, 10, 0}, {175, 75, 0});
    QString zoomed = output;
    zoomed.insert(output.endsWith(QStringLiteral(".png")) ? output.size() - 4 : output.size(),
                  QStringLiteral("-zoomed"));
    return zor::check::SaveScreen(view, zoomed) ? 0 : 1;
}
