#pragma once

#include "game/GameTimeSource.h"
#include "graphics/input/InputServer.h"
#include "minigames/NamedGameWorld.h"
#include "ui/Element.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "views/ViewManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace MiniGamesTest {

// The game world with what the games that draw on the play screen need: a
// play screen whose "buttons" panel has one window, the UI manager, the mouse
// and the game clock. Level entities of any name are "Item" rows added by the
// test, or named entities on rows of their own.
class PanelGameWorld : public NamedGameWorld {
protected:
    PanelGameWorld();
    ~PanelGameWorld() override;

    // Adds "Item" rows of these names on "hall" and reloads the level's rows.
    void AddRows(std::initializer_list<const char*> names);
    // An entity of an added row with its rectangle; colour "" leaves it without one.
    Ptr<Game::Entity> Place(const char* name, float x, float y, float w, float h, bool visible = true,
                            const char* colour = "", float depth = 0.0f);
    void MouseAt(float x, float y);
    // The mouse at the point with the left button going down in this frame.
    void PressAt(float x, float y);
    // One frame: the clock advances, the games run, then the panel's
    // elements animate.
    void Frame(double dtSec = 1.0 / 60.0);
    // Animated sizes and places end within a rounding of their targets.
    static void ExpectNear(const Math::float2& actual, float x, float y) {
        EXPECT_NEAR(actual.x(), x, 1e-3f);
        EXPECT_NEAR(actual.y(), y, 1e-3f);
    }
    Ptr<Element> PanelRoot() const { return _window->GetRootCanvas().Cast<Element>(); }
    bool OnPanel(const Ptr<Element>& element) const { return element.IsValid() && PanelRoot()->HasChild(element); }

    Ptr<UIManager> _ui = UIManager::Create();
    Ptr<UIRenderer> _renderer = UIRenderer::Create();
    Ptr<BasePlayScreenView> _screen = BasePlayScreenView::Create();
    Ptr<ViewManager> _panel = ViewManager::Create();
    Ptr<Window> _window = Window::Create();
    Ptr<Input::InputServer> _input = Input::InputServer::Create();
    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
};

} // namespace MiniGamesTest
