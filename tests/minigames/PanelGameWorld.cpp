/*
 * Builds and takes apart the play screen, window, mouse and clock that a panel game draws on and
 * reads, and gives tests the helpers to drive them. A test adds rows, places entities on them,
 * queues mouse events with MouseAt or PressAt, then calls Frame so that the games see them.
 * Teardown resets the games first, then frees the window's elements, then closes the input and UI
 * servers.
 */
#include "minigames/PanelGameWorld.h"

#include "foundation/math/matrix44.h"
#include "graphics/input/InputEvent.h"
#include "ui/Canvas.h"
#include "ui/UIElementFactory.h"

namespace MiniGamesTest {

PanelGameWorld::PanelGameWorld() {
    UIElementFactory::RegisterElementClasses();
    _ui->Open();
    _input->Open();
    _window->SetTitle("buttons");
    _window->SetRootCanvas(Canvas::Create());
    _panel->SetViewName("buttons");
    _panel->AttachWindow(_window);
    _screen->AttachChildView(_panel);
}

PanelGameWorld::~PanelGameWorld() {
    // The games let go of their entities before the world takes them apart.
    _miniGames->OnReset();
    // The window holds the panel as its dispatcher, its elements their parent.
    _window->SetDispatcher(Ptr<Messaging::Dispatcher>());
    const Ptr<Element> root = PanelRoot();
    // Each removal shortens the list, so the loop takes the last child until none is left; the
    // temporary Ptr keeps that child alive while it is being removed.
    while (!root->GetChildren().IsEmpty()) {
        root->RemoveChild(Ptr<Element>(root->GetChildren().Back()));
    }
    _input->Close();
    _ui->Close();
    UIElementFactory::RegisterElementClasses();
}

void PanelGameWorld::AddRows(std::initializer_list<const char*> names) {
    std::string sql;
    for (const char* name : names) {
        // Each name serves as both Id and Name and enters the SQL as it is, so it must hold no
        // single quote.
        sql += std::string("INSERT INTO _Instance_Item (_Level, Guid, _Layers, Id, Name) VALUES ('hall', "
                           "randomblob(16), '', '") +
               name + "', '" + name + "');";
    }
    Exec(sql);
    _categoryManager->LoadInstances("hall");
}

Ptr<Game::Entity> PanelGameWorld::Place(const char* name, float x, float y, float w, float h, bool visible,
                                        const char* colour, float depth) {
    return Attach("Item", name, [&](Game::Entity& entity) {
        entity.AddFloat4(Attr::W2DInputSize);
        entity.AddFloat4(Attr::NormalSize);
        entity.AddString(Attr::Colour);
        entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(x, y, depth));
        entity.SetFloat4(Attr::W2DInputSize, Math::float4(w, h, 0.0f, 0.0f));
        entity.SetFloat4(Attr::NormalSize, Math::float4(w, h, 0.0f, 0.0f));
        entity.SetString(Attr::Colour, colour);
        entity.SetBool(Attr::W2DVisible, visible);
    });
}

void PanelGameWorld::MouseAt(float x, float y) {
    // PressAt comes through here too, so its move and its button event share one input frame.
    _input->BeginFrame();
    Input::InputEvent event(Input::InputEvent::MouseMove);
    event.SetPixelPosition(Math::float2(x, y));
    _input->PutEvent(event);
}

void PanelGameWorld::PressAt(float x, float y) {
    MouseAt(x, y);
    Input::InputEvent down(Input::InputEvent::MouseButtonDown);
    down.SetMouseButton(0);
    down.SetPixelPosition(Math::float2(x, y));
    _input->PutEvent(down);
}

void PanelGameWorld::Frame(double dtSec) {
    // The id is raised before use, so the first frame is number 1.
    _clock->UpdateTime(dtSec, ++_frameId);
    _miniGames->OnFrame();
    PanelRoot()->Update();
}

} // namespace MiniGamesTest
