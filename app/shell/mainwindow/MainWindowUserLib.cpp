// The main window's user library and the messages of other programs.
#include "FrmMain.h"
#include "LibraryPanes.h"
#include "MainFrame.h"
#include "UserLibPane.h"
#include "WindowMessages.h"

#include "channel/MessageChannel.h"

#include <QStackedWidget>

namespace zor::app {

void TFrmMain::BuildUserLib(QWidget* page) {
    // A second call, or a call with no page, changes nothing, so the pane is built once.
    if (userLib_ || !page)
        return;
    // The library pages share one highlighted tree node.
    if (!libraryPanes_ && frame_)
        libraryPanes_ = new TLibraryPanes(*this, *frame_);
    // Made here when the panes do not exist yet, so the pages can share the remembered node; with
    // no frame the pane gets no shared node.
    userLib_ = std::make_unique<TUserLibPane>(*this, page, libraryPanes_ ? &libraryPanes_->RememberedNode() : nullptr);
    // Applies a flag that SetUserLibEditable may have stored before the pane existed.
    userLib_->SetEditable(userLibEditable_);
}

void TFrmMain::RebuildUserLibTree() {
    // The pane is built lazily on page 6 of Notebook1 the first time a rebuild is asked for.
    if (!userLib_ && frame_)
        BuildUserLib(frame_->Notebook1()->widget(6));
    if (userLib_)
        userLib_->Rebuild();
}

void TFrmMain::SetUserLibEditable(bool editable) {
    userLibEditable_ = editable;
    if (userLib_)
        userLib_->SetEditable(editable);
}

void TFrmMain::ListenForMessages() {
    // The channel is parented to the main window and listens only for the update-library message
    // name.
    auto* channel = new channel::TMessageChannel({std::string(kUpdateLibMessage)}, channel::ChannelFolder(), this);
    // Each name is turned into its registered identifier and passed to WndProc inside Guarded.
    channel->OnMessage = [this](const std::string& name) { Guarded([&] { WndProc(RegisterWindowMessage(name)); }); };
    // The socket path is kept only when listening succeeds; otherwise messageSocket_ is left
    // unset.
    if (channel->Listen())
        messageSocket_ = channel->SocketPath();
}

} // namespace zor::app
