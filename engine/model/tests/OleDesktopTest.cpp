// Embedding and opening files through the desktop: the file chooser, the
// clipboard and the default applications, answered by a fake desktop.

#include "support/FakeDesktop.h"
#include "OleObjectStream.h"
#include "support/TempFolder.h"

#include "model/ole/OleContainer.h"

#include "ole/OleError.h"
#include "ole/Package.h"
#include "support/OleCheck.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

// A small payload shared by several tests. Launched and embedded contents are compared against
// these exact bytes.
const std::vector<std::uint8_t> kSheet = Bytes("%PDF-1.4\nvalve sheet\n");

// Parses the container's current storage as a compound file and reads the package from it. Each
// call therefore sees what the container would store at that moment.
ole::PackageContents Embedded(const TCADOleContainer& container) {
    return ole::ReadPackageObject(ole::CompoundFileReader(container.StorageBytes()));
}

// Returns the message of an OleError the action throws, or "no error" if it returns normally.
// Other exception types pass through, so a message comparison fails both on silence and on wrong
// text.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ole::OleError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// The fake desktop answers the chooser with chosenFile. A file is embedded under its base name, a
// reset choice means cancel and returns false, and a folder path throws.
TEST(OleDesktop, InsertObjectDialogEmbedsTheChosenFile) {
    const TempFolder folder("zor_ole_insert");
    FakeDesktop desktop;
    TCADOleContainer container;
    // Without SetServices the container has no desktop; WithoutADesktopTheActionsFailClearly
    // covers that case.
    container.SetServices(desktop.Services());

    desktop.chosenFile = folder.Write("valve.pdf", kSheet);
    EXPECT_TRUE(container.InsertObjectDialog());
    // chooserTitles records every request, so this checks the chooser was asked exactly once, with
    // this title.
    EXPECT_EQ(desktop.chooserTitles, std::vector<std::string>{"Insert Object"});
    EXPECT_EQ(Embedded(container).label, "valve.pdf");
    EXPECT_EQ(Embedded(container).data, kSheet);

    // A snapshot after the first embed, to prove the cancelled dialog changes no storage byte.
    const auto before = container.StorageBytes();
    desktop.chosenFile.reset(); // cancelled
    EXPECT_FALSE(container.InsertObjectDialog());
    EXPECT_EQ(container.StorageBytes(), before);

    // The path exists, but it is a directory.
    desktop.chosenFile = folder.Path().string(); // a folder cannot be embedded
    EXPECT_THROW(container.InsertObjectDialog(), ole::OleError);
}

// Each clipboard list goes through both Paste and PasteSpecialDialog, on a container preloaded
// with the foreign-layout fixture, so a refused paste can be seen to keep that object. In the
// third case the first existing entry wins: second.txt, although first.txt also exists.
TEST(OleDesktop, FileOnTheClipboardBecomesAPackage) {
    const TempFolder folder("zor_ole_paste");
    const std::string first = folder.Write("first.txt", Bytes("first"));
    const std::string second = folder.Write("second.txt", Bytes("second"));
    const std::string missing = (folder.Path() / "missing.txt").string();
    const struct {
        const char* what;
        std::vector<std::string> clipboard;
        const char* embedded; // none: nothing can be pasted
    } cases[] = {
        {"empty clipboard", {}, nullptr},
        {"only a folder and a missing file", {folder.Path().string(), missing}, nullptr},
        {"the first file that exists", {missing, second, first}, "second.txt"},
    };
    for (const auto& c : cases) {
        // A fresh desktop per case. Inside, each of the two paste paths gets a fresh container.
        FakeDesktop desktop;
        desktop.clipboardFiles = c.clipboard;
        for (const bool special : {false, true}) {
            TCADOleContainer container;
            container.SetServices(desktop.Services());
            LoadObject(container, ole::test::ReadFixture("foreign-layout.cfb"));
            // CanPaste must agree with whether an existing file is on the clipboard, checked
            // before any paste is tried.
            EXPECT_EQ(container.CanPaste(), c.embedded != nullptr) << c.what;
            if (!c.embedded) {
                // With nothing usable, PasteSpecialDialog answers false while Paste throws a fixed
                // message.
                if (special)
                    EXPECT_FALSE(container.PasteSpecialDialog()) << c.what;
                else
                    EXPECT_EQ(ErrorOf([&] { container.Paste(); }), "The clipboard holds no file to embed") << c.what;
                // A refused paste leaves the preloaded fixture's storage exactly as loaded.
                EXPECT_EQ(container.StorageBytes(), ole::test::ReadFixture("foreign-layout.cfb")) << c.what;
                continue;
            }
            if (special)
                EXPECT_TRUE(container.PasteSpecialDialog()) << c.what;
            else
                container.Paste();
            EXPECT_EQ(Embedded(container).label, c.embedded) << c.what;
            // After either paste path the object is shown as content.
            EXPECT_EQ(container.DrawAspect(), DVASPECT_CONTENT);
        }
    }
}

// No SetServices call. CreateObject with only a FileName still embeds that file. The chooser and
// launch refusals throw these messages, CanPaste and PasteSpecialDialog just answer false, and
// Paste throws.
TEST(OleDesktop, WithoutADesktopTheActionsFailClearly) {
    const TempFolder folder("zor_ole_nodesktop");
    TCADOleContainer container;
    TCreateInfo info;
    info.FileName = folder.Write("valve.pdf", kSheet);
    container.CreateObject(info);
    EXPECT_EQ(ErrorOf([&] { container.InsertObjectDialog(); }), "Cannot insert an object: there is no file chooser");
    EXPECT_FALSE(container.CanPaste());
    EXPECT_FALSE(container.PasteSpecialDialog());
    EXPECT_THROW(container.Paste(), ole::OleError);
    EXPECT_EQ(ErrorOf([&] { container.DoVerb(0); }), "Cannot open the object: there is no desktop to open it with");
    // The embedded package must survive all five refused calls above.
    EXPECT_EQ(Embedded(container).label, "valve.pdf") << "refused actions keep the object";
}

// The desktop gets a copy in a new folder only this user can enter, never
// the user's original and never an executable file; the copies go with the
// object's container.
TEST(OleDesktop, VerbOpensAPrivateCopyOfTheEmbeddedFile) {
    const TempFolder folder("zor_ole_verb");
    FakeDesktop desktop;
    std::vector<std::filesystem::path> copies;
    {
        // The container lives in its own block so its destruction can be observed. The copy
        // folders must exist inside the block and be gone after it.
        TCADOleContainer container;
        container.SetServices(desktop.Services());
        desktop.chosenFile = folder.Write("Valve datasheet.pdf", kSheet);
        ASSERT_TRUE(container.InsertObjectDialog());
        // Overwrites the source after embedding. The launched content is still compared with
        // kSheet, so rereading the user's file would fail.
        folder.Write("Valve datasheet.pdf", Bytes("changed since")); // the object keeps what was embedded

        // Verbs 0, -1 and -2 each launch once. VerbRefusesWhatItCannotOpen shows 1, -3 and 7 are
        // refused.
        for (const std::int32_t verb : {0, -1, -2}) {
            container.DoVerb(verb);
            // launches grows in step with copies, which gains one folder per verb, so each verb
            // adds exactly one launch.
            ASSERT_EQ(desktop.launches.size(), copies.size() + 1) << verb;
            const FakeDesktop::Launch& launch = desktop.launches.back();
            const std::filesystem::path path(launch.path);
            EXPECT_EQ(path.filename(), "Valve datasheet.pdf") << verb;
            // The copy sits in a folder directly under the system temp directory and keeps the
            // stored file name, spaces included.
            EXPECT_EQ(path.parent_path().parent_path(), std::filesystem::temp_directory_path()) << verb;
            EXPECT_EQ(launch.content, kSheet) << verb;
            // The 07777 mask keeps only the permission, set-id and sticky bits. 0600 and 0700 mean
            // only the owner can read or write the file, and nobody can execute it.
            EXPECT_EQ(launch.fileMode & 07777, 0600u) << verb;
            EXPECT_EQ(launch.folderMode & 07777, 0700u) << verb;
            // Checks the type bits of the full mode, so the copy must be a regular file, not a
            // link or other node.
            EXPECT_TRUE(S_ISREG(launch.fileMode));
            // Compares with every earlier folder, so no two verbs share a folder or overwrite each
            // other's copy.
            for (const auto& earlier : copies)
                EXPECT_NE(path.parent_path(), earlier) << "each verb has a folder of its own";
            copies.push_back(path.parent_path());
        }
        for (const auto& copy : copies)
            EXPECT_TRUE(std::filesystem::exists(copy)) << "the desktop may still be reading it";
    }
    // Once the container is destroyed, every copy folder it made must be gone.
    for (const auto& copy : copies)
        EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
}

// Order matters. The empty container is refused first, the failed launch is the only launch ever
// recorded, and the script and foreign-object refusals after it must add none, which the final
// count checks.
TEST(OleDesktop, VerbRefusesWhatItCannotOpen) {
    const TempFolder folder("zor_ole_refuse");
    FakeDesktop desktop;
    TCADOleContainer container;
    container.SetServices(desktop.Services());
    EXPECT_EQ(ErrorOf([&] { container.DoVerb(0); }), "There is no object");

    desktop.chosenFile = folder.Write("valve.pdf", kSheet);
    ASSERT_TRUE(container.InsertObjectDialog());
    // Unsupported verbs are refused with their number in the message and do not launch. The later
    // count of 1 is the failed launch alone.
    for (const std::int32_t verb : {1, -3, 7})
        EXPECT_EQ(ErrorOf([&] { container.DoVerb(verb); }), "The object has no verb " + std::to_string(verb));

    // The fake now reports failure. The attempt is still recorded, and the error quotes the
    // embedded file's name.
    desktop.launchSucceeds = false;
    EXPECT_EQ(ErrorOf([&] { container.DoVerb(0); }), "The desktop could not open \"valve.pdf\"");
    ASSERT_EQ(desktop.launches.size(), 1u);
    // The folder made for the failed launch is already gone when DoVerb returns.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(desktop.launches[0].path).parent_path()))
        << "a copy nobody opened is removed at once";

    // Embedding this script succeeds; only opening it is refused, and no launch is recorded.
    desktop.chosenFile = folder.Write("run.sh", Bytes("#!/bin/sh\nrm -rf ~\n"));
    ASSERT_TRUE(container.InsertObjectDialog());
    EXPECT_EQ(ErrorOf([&] { container.DoVerb(0); }),
              "\"run.sh\" is a program or a script: embedded files of that kind are not opened");

    // Loading the fixture replaces the embedded package. An object that is not a package cannot be
    // launched here.
    LoadObject(container, ole::test::ReadFixture("foreign-layout.cfb"));
    EXPECT_EQ(ErrorOf([&] { container.DoVerb(0); }),
              "This object can only be opened by the program that made it, which is not available here");
    EXPECT_EQ(desktop.launches.size(), 1u);
}

// A stored name comes from whoever made the drawing: it names a file in the
// private folder and nothing else.
TEST(OleDesktop, StoredNamesNeverLeaveThePrivateFolder) {
    // Path parts in either slash style are dropped down to the last part. Names with nothing left
    // ("..", a trailing slash, empty) fall back to "embedded file". Control characters are
    // dropped, so the escape byte goes while the printable "[31m" stays.
    const struct {
        std::string stored;
        std::string opened;
    } cases[] = {
        {"../../.config/autostart/x.txt", "x.txt"},
        {"C:\\Users\\someone\\report.pdf", "report.pdf"},
        {"/etc/passwd", "passwd"},
        {"..", "embedded file"},
        {"folder/", "embedded file"},
        {"", "embedded file"},
        {"line\nbreak\x1b[31m.txt", "linebreak[31m.txt"},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop;
        TCADOleContainer container;
        container.SetServices(desktop.Services());
        // Builds the package straight from the stored name, bypassing the chooser, which could
        // only supply real file names.
        LoadObject(container, ole::BuildPackageObject(c.stored, kSheet));
        container.DoVerb(0);
        ASSERT_EQ(desktop.launches.size(), 1u) << c.stored;
        const std::filesystem::path path(desktop.launches[0].path);
        EXPECT_EQ(path.filename().string(), c.opened) << c.stored;
        // Exactly one folder lies between the temp directory and the file, so no ".." or absolute
        // part moved it elsewhere.
        EXPECT_EQ(path.parent_path().parent_path(), std::filesystem::temp_directory_path()) << c.stored;
        // Only the name is changed: the launched content is still the embedded bytes.
        EXPECT_EQ(desktop.launches[0].content, kSheet) << c.stored;
    }
}

// Every creation type other than embedding a file fails even with a real file name. The message
// starts with a type-specific prefix, and both data types share one, and it mentions that only
// files are supported.
TEST(OleDesktop, OtherWaysOfMakingObjectsNeedTheirProgram) {
    const TempFolder folder("zor_ole_kinds");
    const std::string file = folder.Write("valve.pdf", kSheet);
    const struct {
        TCreateType type;
        const char* starts;
    } cases[] = {
        {ctNewObject, "Cannot make a new object of a class"},
        {ctLinkToFile, "Cannot link an object to a file"},
        {ctFromData, "Cannot make an object from the clipboard's data"},
        {ctLinkFromData, "Cannot make an object from the clipboard's data"},
    };
    for (const auto& c : cases) {
        TCADOleContainer container;
        TCreateInfo info;
        info.CreateType = c.type;
        info.FileName = file;
        const std::string error = ErrorOf([&] { container.CreateObject(info); });
        // rfind from position 0 only matches at the start, so it returns 0 exactly when the error
        // begins with the prefix.
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
        EXPECT_NE(error.find("Only files"), std::string::npos) << error;
    }
}
