/*
 * Builds a complete play screen with a parts panel and lets tests play it frame by frame. The
 * constructor writes the layout, textures, texts and database rows first, then attaches the
 * managers and activates the screen, since those read what was written. A test next calls Load for
 * a level, hands over items with Give and advances time with Step, Run or RunUntil. The remaining
 * helpers look into the panel's canvas and collect the found-item messages heard on a port.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db/RawDb.h"
#include "game/InterfaceSeams.h"
#include "managers/GameMessages.h"
#include "managers/LevelsManager.h"
#include "managers/ManagersWorld.h"
#include "managers/PartsInventoryManager.h"
#include "managers/TextsManagerBase.h"
#include "support/NumberedGuids.h"
#include "support/RecordingPort.h"
#include "ui/Item.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UITestScope.h"
#include "views/BasePartsInventoryView.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"
#include "views/PlayScreenFixture.h"

namespace PartsPanelTest {

namespace GF = W2DGameFeature;
using Strings = std::vector<std::string>;
using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidSql;
using TestSupport::NumberedGuidText;

// A 16-float matrix blob of a translation, as the data builder writes it.
inline std::string TranslationSql(float x, float y) {
    // The translation sits in the last row, at elements 12 and 13; the rest is the identity
    // matrix.
    const float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    unsigned char bytes[sizeof(values)];
    // The bytes are copied in the machine's own order, so the blob matches only where the reader
    // uses the same one. On a little-endian machine 1.0f becomes 0000803F.
    std::memcpy(bytes, values, sizeof(values));
    static const char* digits = "0123456789ABCDEF";
    std::string sql = "X'";
    for (unsigned char b : bytes) {
        // The high half of the byte comes first, so 0x3F is written as "3F". The 64 bytes give 128
        // digits between the quotes of the SQL blob literal.
        sql += digits[b >> 4];
        sql += digits[b & 15];
    }
    return sql + "'";
}

// The play screen on a layout whose panel "parts" has its five slots (150 x
// 80, 155 apart from x 127, y 684 to 764 when open), their found markers and
// the tooltip frame, over the managers' world: "study" and its close-up
// "study_desk" hold two sets, the lens (lens_1 with a light picture, lens_2
// with a close-up picture, no big pictures: they go straight to the panel)
// and the gem (gem_1, gem_2 with a light picture, both flying in), and a set
// "gemstone" whose name holds "gem". The lens's and gem's completed items
// wait in "study"; the hall has a picture of its own.
class Fixture : public ManagersTest::ManagersWorld {
public:
    Fixture() {
        // The order of the steps in this constructor matters: element classes before the UI opens,
        // all files and rows before the managers and the screen that use them, and the screen
        // last.
        UIElementFactory::RegisterElementClasses();
        _ui->Open();
        WriteLayout();
        // The names here must match the paths in the PictoRow calls below, where each picture is
        // referred to as normal, light or close-up graphic.
        for (const char* picture : {"study/p/lens_1", "study/p/lens_1_light", "study/p/lens_2",
                                    "study/p/lens_2_closeup", "study/p/gem_1", "study/p/gem_2",
                                    "study/p/gem_2_light", "study/p/gemstone_1", "hall/p/lantern"}) {
            WriteModel(picture, 64, 64);
        }
        for (const char* picto : {"study/lens_1_picto", "study/lens_2_picto", "study/gem_1_picto",
                                  "study/gem_2_picto", "study/gemstone_1_picto"}) {
            WriteModel(picto, 48, 48);
        }
        WriteModel("hall/key_picto", 48, 48);
        WriteModel("hall/key", 64, 32);
        WriteModel("study/lens_picto", 90, 90);
        WriteModel("study/gem_picto", 80, 60);
        WriteModel("study/gem_big", 120, 120);
        // Keys 93 and 94 are the texts that the rows for gem_1 and gem_complete point to through
        // NumberedGuidText.
        WriteTexts({{90, "glass"}, {91, "lens"}, {93, "gem stone"}, {94, "shiny gem"}});
        // The statements run in the order listed, so an UPDATE finds only rows that are already
        // there. gem_1 and gem_2 are inserted a few lines above theirs, while lens_complete has to
        // come from the base world; an UPDATE that matches no row changes nothing and reports no
        // error.
        ExecWorld({"ALTER TABLE _Instance_Item ADD COLUMN Container BLOB",
                   ItemRow(6, "study", "gem_1", "study/gem_big", "study/gem_1_picto", NumberedGuidText(93), ""),
                   ItemRow(7, "study_desk", "gem_2", "study/gem_big", "study/gem_2_picto", "", ""),
                   ItemRow(8, "study", "gem_complete", "", "study/gem_picto", NumberedGuidText(94), ""),
                   ItemRow(9, "study", "gemstone_1", "", "study/gemstone_1_picto", "", ""),
                   "UPDATE _Instance_Item SET W2DEnabled = 0 WHERE Name = 'gem_2'",
                   "UPDATE _Instance_Item SET Transform = " + TranslationSql(300, 200) + " WHERE Name = 'gem_1'",
                   "UPDATE _Instance_Item SET Transform = " + TranslationSql(600, 100) +
                       " WHERE Name = 'lens_complete'",
                   "CREATE TABLE _Instance_Picto (Guid BLOB PRIMARY KEY, _Level TEXT, _Layers TEXT, Id TEXT, "
                   "Name TEXT, Transform BLOB, W2DGraphics TEXT, W2DGraphicsEnd TEXT, W2DGraphicsCloseUp TEXT, "
                   "W2DVisible INTEGER)",
                   PictoRow(21, "study", "lens_1", 140, "study/p/lens_1", "study/p/lens_1_light", "", 1),
                   PictoRow(22, "study_desk", "lens_2", 206, "study/p/lens_2", "", "study/p/lens_2_closeup", 1),
                   PictoRow(23, "study", "gem_1", 300, "study/p/gem_1", "", "", 1),
                   PictoRow(24, "study_desk", "gem_2", 360, "study/p/gem_2", "study/p/gem_2_light", "", 1),
                   PictoRow(25, "study", "gemstone_1", 760, "study/p/gemstone_1", "", "", 0),
                   PictoRow(26, "hall", "lantern", 140, "hall/p/lantern", "", "", 1)});
        _unit->AttachManager(_texts.Cast<Game::Manager>());
        _unit->AttachManager(_levels.Cast<Game::Manager>());
        _unit->AttachManager(_inventory.Cast<Game::Manager>());
        // Keeps the guid of each ItemFound as text, in order of arrival, for Heard to hand out.
        _found->onMessage = [this](const Ptr<Messaging::Message>& message) {
            _heard.push_back(message.Cast<GF::ItemFound>()->guid.AsString().AsCharPtr());
        };
        _inventory->AttachPort(_found.Cast<Messaging::Port>());
        // The layout file has to be named before OnActivate, and the view is added to the
        // interface manager before it is activated and shown.
        _screen->SetLayoutFile("playscreen.xml");
        _interface->AddView(InterfaceManagerBase::PlayScreen, _screen.Cast<ViewContainer>());
        _screen->OnActivate();
        _screen->Show();
    }
    ~Fixture() override {
        // The screen is taken down while the UI is still open, the reverse of the order in which
        // they were set up.
        _screen->OnDeactivate();
        _ui->Close();
        UIElementFactory::RegisterElementClasses();
        // The seams are reached through a reference and outlive the fixture, so they are put back
        // to their defaults; otherwise the next test would start with whatever this one had
        // installed.
        Game::Interface() = Game::InterfaceSeams();
    }

    static std::string PictoRow(int n, const char* level, const char* name, float x, const char* normal,
                                const char* light, const char* closeUp, int visible) {
        // The INSERT names no columns, so the values must follow the CREATE TABLE order: _Layers
        // is empty, the name fills both Id and Name, and the light picture goes into
        // W2DGraphicsEnd. The strings are pasted in without escaping and must not hold a single
        // quote. All pictures stand at y 688.
        return "INSERT INTO _Instance_Picto VALUES (" + NumberedGuidSql(n) + ", '" + level + "', '', '" + name +
               "', '" + name + "', " + TranslationSql(x, 688) + ", '" + normal + "', '" + light + "', '" + closeUp +
               "', " + std::to_string(visible) + ")";
    }

    // Statements on the world database while the server lets go of it.
    void ExecWorld(const std::vector<std::string>& statements) {
        // The server's connection is closed first so that the raw one has the file to itself.
        _dbServer->CloseGameDatabase();
        {
            DbTest::RawDb world(Path("world.db4"));
            for (const std::string& sql : statements) {
                world.Exec(sql);
            }
        }
        // The inner block has already closed the raw database when the server opens the file
        // again. ASSERT_TRUE can stand only in a function returning void, so this code could not
        // sit directly in the constructor.
        ASSERT_TRUE(_dbServer->OpenGameDatabase("home:world.db4"));
    }

    // A level load in the blueprint's order: levels, interface, inventory.
    // With panelLast the inventory loads before the panel.
    void Load(const char* level, bool panelLast = false) {
        // The level is set before any OnLoad. The levels manager loads first in both orders; only
        // the screen and the inventory change places.
        SetLevel(level);
        _levels->OnLoad();
        if (panelLast) {
            _inventory->OnLoad();
            _screen->OnLoad();
        } else {
            _screen->OnLoad();
            _inventory->OnLoad();
        }
    }
    // A save in the game server's order: every manager, then the screen.
    void Save() {
        _levels->OnSave();
        _inventory->OnSave();
        _screen->OnSave();
    }
    // One frame of dt game seconds.
    void Step(double dt) {
        // The clock moves first, and the UI then gets the frame time the clock reports rather than
        // dt itself, so both run on the same value. The screen's logic comes before the UI update
        // and the rendering, which therefore show this frame's changes.
        _time->UpdateTime(dt, ++_frame);
        _input.frameTime = _time->GetFrameTime();
        _screen->OnFrame();
        _ui->Update();
        _ui->Render();
    }
    // Frames of 1/20 s until the seconds have passed.
    void Run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame count, so a product just under a
        // whole number loses no frame. Run(0.35) gives 7 frames, while Run(0.02) gives 0.4 + 0.5 =
        // 0.9 and runs none.
        for (int i = 0; i < static_cast<int>(seconds * 20.0 + 0.5); i++) {
            Step(0.05);
        }
    }
    // Frames of 1/20 s until the condition holds; the seconds that took, or
    // -1 after the limit.
    double RunUntil(const std::function<bool()>& condition, double limitSec) {
        // The condition is tested after each frame, never before the first, so one that already
        // holds still costs a frame and returns 0.05. A limit of 1 s allows 20 frames.
        for (int i = 1; i <= static_cast<int>(limitSec * 20.0 + 0.5); i++) {
            Step(0.05);
            if (condition()) {
                return i * 0.05;
            }
        }
        return -1.0;
    }
    void Give(int n, bool setToMouse = false) {
        Ptr<GF::GiveItem> give = GF::GiveItem::Create();
        give->guid = NumberedGuid(n);
        give->setToMouse = setToMouse;
        // The message goes straight to the inventory manager's handler, not through a dispatcher,
        // so a test needs no frame for it to be delivered.
        _inventory->HandleMessage(give.Cast<Messaging::Message>());
    }
    Strings Heard() {
        Strings heard;
        // Swapping empties the record, so each call returns only what was heard since the previous
        // one.
        heard.swap(_heard);
        return heard;
    }
    // The pointer is dereferenced unchecked, so the screen must have its parts panel when this or
    // a helper built on it is called.
    BasePartsInventoryView& Panel() const { return *_screen->GetPartsPanel(); }
    Ptr<Element> Canvas() const { return _screen->FindWindow("parts")->GetRootCanvas().Cast<Element>(); }
    Ptr<Element> Child(const char* name) const { return Canvas()->FindChild(name); }
    Ptr<Element> Picture(const char* name) const {
        const int index = Panel().GetPictures().FindIndex(name);
        // An unknown name gives an empty pointer instead of a failure, which lets a test check
        // that a picture is missing.
        return index == -1 ? Ptr<Element>() : Panel().GetPictures().ValueAtIndex(index);
    }
    // Use only with a picture the panel holds, as the result of Picture is not checked here.
    // OnCanvas, by contrast, accepts an empty pointer and answers false.
    bool Shown(const char* picture) const { return Picture(picture)->GetOwnVisible(); }
    bool OnCanvas(const Ptr<Element>& element) const { return element.IsValid() && Canvas()->HasChild(element); }
    // The names of the canvas's children that belong to the panel's sets.
    Strings CanvasNames(const char* fragment) const {
        Strings names;
        for (const Ptr<Element>& child : Canvas()->GetChildren()) {
            // This matches any part of the name, so "gem" also finds children of the "gemstone"
            // set; pass "gem_" to leave them out. The names keep the order of the canvas's
            // children.
            if (std::strstr(child->GetName().AsCharPtr(), fragment) != nullptr) {
                names.push_back(child->GetName().AsCharPtr());
            }
        }
        return names;
    }

    void WriteLayout() {
        Platform::FileSystem::CreateDirectories(Path("export/ui").c_str());
        std::string parts;
        // Positions are centre offsets from the middle of the 1024 x 768 canvas. Slot 1 runs from
        // 512 - 310 - 75 = 127 on the left, and from 384 + 340 - 40 = 684 at the top.
        const int slotX[5] = {-310, -155, 0, 155, 310};
        for (int n = 1; n <= 5; n++) {
            parts += "<Element id=\"slot_" + std::to_string(n) + "\" position=\"" + std::to_string(slotX[n - 1]) +
                     ", 340\" size=\"150, 80\" ignoreInput=\"true\"/>\n";
            // The marker lies in the slot's upper right corner: for slot 1 it spans x 257 to 273,
            // 4 short of the slot's right edge at 277, and its top is level with the slot's at
            // 684.
            parts += "<Element id=\"found_" + std::to_string(n) + "\" position=\"" +
                     std::to_string(slotX[n - 1] + 63) + ", 308\" size=\"16, 16\" ignoreInput=\"true\"/>\n";
        }
        const std::string canvas = "<Canvas id=\"root\" position=\"0, 0\" size=\"1024, 768\">";
        // Wraps the children in a titled window with the shared root canvas. The title is what
        // lookups use, as Canvas() does with "parts".
        const auto window = [&canvas](const char* title, const std::string& children) {
            return std::string("<Window xAlign=\"CenterX\" yAlign=\"CenterY\" title=\"") + title +
                   "\" texture=\"ui/t\">" + canvas + children + "</Canvas></Window>\n";
        };
        // This is the tail of a button tag: each use opens the tag with an id and a position, and
        // this text adds the size and the four state rectangles, then the text child and the
        // closing tag.
        const std::string button = " size=\"60, 16\" defaultUV=\"0, 0, 0.25, 0.25\" pressedUV=\"0.25, 0, 0.5, 0.25\" "
                                   "mouseOverUV=\"0.5, 0, 0.75, 0.25\" disabledUV=\"0.75, 0, 1, 0.25\">"
                                   "<Element id=\"text\" position=\"0, 0\" size=\"10, 4\"/></Button>";
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout>\n";
        xml += window("playscreen",
                      "<Element id=\"background\" position=\"0, 352\" size=\"1024, 64\"/>"
                      "<Element id=\"light_left\" position=\"-480, 0\" size=\"20, 100\"/>"
                      "<Element id=\"light_right\" position=\"480, 0\" size=\"20, 100\"/>"
                      "<Element id=\"punish_2\" position=\"0, 0\" size=\"100, 50\"/>"
                      "<Element id=\"punish_1\" position=\"0, 0\" size=\"100, 50\"/>"
                      "<Element id=\"punish_particle\" position=\"0, -300\" size=\"10, 10\"/>");
        xml += window("buttons",
                      "<Element id=\"background\" position=\"0, 320\" size=\"1024, 4\"/>"
                      "<Element id=\"buttons_frame\" position=\"0, 300\" size=\"200, 20\"/>"
                      "<Element id=\"hint_back\" position=\"-412, 316\" size=\"44, 24\"/>"
                      "<Button id=\"hint\" position=\"-412, 316\"" + button +
                      "<Element id=\"hint_fill\" position=\"-412, 316\" size=\"40, 20\"/>"
                      "<Element id=\"hint_frame\" position=\"-412, 316\" size=\"44, 24\"/>"
                      "<Button id=\"menu\" position=\"400, 316\"" + button +
                      "<Element id=\"menu_frame\" position=\"400, 316\" size=\"44, 24\"/>"
                      "<Button id=\"task\" position=\"-300, 316\"" + button +
                      "<Button id=\"inventory\" position=\"100, 300\"" + button +
                      "<Button id=\"parts\" position=\"-100, 300\"" + button +
                      "<Element id=\"switchlevel_tooltip\" position=\"0, 200\" size=\"60, 16\"/>");
        // The background reaches from x 122 to 898 and from y 680 to 768, so it encloses the five
        // slots, which span 127 to 897.
        xml += window("parts", "<Element id=\"background\" position=\"-2, 340\" size=\"776, 88\"/>\n" + parts +
                                   "<Element id=\"tooltipParts\" position=\"0, 200\" size=\"160, 32\" "
                                   "ignoreInput=\"true\"/>");
        xml += window("inventory", "<Element id=\"background\" position=\"100, 350\" size=\"200, 40\"/>"
                                   "<Element id=\"back\" position=\"100, 350\" size=\"200, 40\"/>");
        xml += window("tasks", "<Element id=\"background\" position=\"0, 100\" size=\"200, 40\"/>"
                               "<Element id=\"text\" position=\"0, 0\" size=\"400, 100\" ignoreInput=\"true\"/>"
                               "<Element id=\"close\" position=\"190, -90\" size=\"20, 20\"/>");
        xml += window("HiddenByName", "<Element id=\"background\" position=\"0, 350\" size=\"200, 40\"/>"
                                      "<Element id=\"rect\" position=\"0, 300\" size=\"800, 120\" "
                                      "ignoreInput=\"true\"/>");
        xml += window("Secondary", "<Element id=\"background\" position=\"0, 350\" size=\"200, 40\"/>");
        xml += "</Layout>\n";
        ASSERT_TRUE(TestSupport::WriteFile(Path("export/ui/playscreen.xml"), xml));
    }

    // The recorder and the scripted input are declared ahead of the UI manager and renderer, so
    // they are built first and destroyed after them.
    UITest::GraphicsRecorder _graphics;
    UITest::ScriptedInput _input;
    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<TextsManagerBase> _texts = TextsManagerBase::Create();
    Ptr<LevelsManager> _levels = LevelsManager::Create();
    Ptr<PartsInventoryManager> _inventory = PartsInventoryManager::Create();
    Ptr<PlayScreenTest::RecordingSound> _sound{new PlayScreenTest::RecordingSound()};
    Ptr<PlayScreenTest::RecordingGames> _games{new PlayScreenTest::RecordingGames()};
    Ptr<InterfaceManagerBase> _interface = InterfaceManagerBase::Create();
    Ptr<BasePlayScreenView> _screen = BasePlayScreenView::Create();
    // The port accepts ItemFound alone, so other messages from the inventory never reach _heard.
    Ptr<TestSupport::RecordingPort> _found =
        Ptr<TestSupport::RecordingPort>(new TestSupport::RecordingPort({&GF::ItemFound::MessageId}));
    Strings _heard;
    uint32_t _frame = 0;
};

} // namespace PartsPanelTest
