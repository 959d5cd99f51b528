/*
 * Makes two overlay entities for a debug console, a bar and a line of text, and keeps the names of
 * the current and previous level. Activation creates the pair through one shared helper, each
 * level load writes the new name into the text, and deactivation detaches and releases both. The
 * entities exist only between activation and deactivation, so code that runs outside that span has
 * to test the pointers first.
 */
#include "managers/DebugConsoleManager.h"

#include "game/BaseGameFeatureUnit.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DQuad.h"
#include "w2d/W2DStage.h"
#include "w2d/W2DText.h"

CORVANE_IMPLEMENT_CLASS(DebugConsoleManager, "DEBU", Game::Manager);

namespace {

// The bar and the text sit in the top left corner, marked changed.
template <class ENTITY>
Ptr<ENTITY> DebugConsoleEntity(const Math::float4& colour, const Math::float4& size, int32_t depth) {
    // Both entities start at the same corner, so only the caller's colour, size and depth tell
    // them apart.
    Ptr<ENTITY> entity = ENTITY::Create();
    entity->colour = colour;
    entity->position = Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    entity->depth = depth;
    entity->size = size;
    entity->changed = true;
    return entity;
}

} // namespace

DebugConsoleManager::DebugConsoleManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

DebugConsoleManager::~DebugConsoleManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void DebugConsoleManager::OnActivate() {
    Game::Manager::OnActivate();
    // The bar is black at 0.7 alpha and 1024 by 250 units. Its depth, kBarOrder, is 100000 below
    // the text's kTextOrder, so the two never share a depth although they overlap.
    _consoleBar = DebugConsoleEntity<W2D::W2DQuad>(Math::float4(0.0f, 0.0f, 0.0f, 0.7f),
                                                   Math::float4(1024.0f, 250.0f, 0.0f, 1.0f), kBarOrder);
    _consoleText = DebugConsoleEntity<W2D::W2DText>(Math::float4(0.0f, 1.0f, 0.0f, 1.0f),
                                                    Math::float4(500.0f, 25.0f, 0.0f, 1.0f), kTextOrder);
    _consoleText->fontName = kFontName;
}

void DebugConsoleManager::OnDeactivate() {
    // The graphics unit may already be gone at this point, so Instance() is asked for only after
    // HasInstance(). Without a unit the stage stays null, the loop removes nothing, and the
    // entities are simply released below.
    const Ptr<W2D::W2DStage> stage =
        W2DGraphicsFeatureUnit::HasInstance() ? W2DGraphicsFeatureUnit::Instance()->GetWorldStage() : nullptr;
    // Casting both to the base entity type lets one loop handle the two. The validity test comes
    // first, because the pointers are null if activation never ran, and IsAttached() skips an
    // entity that was never put on a stage.
    for (const Ptr<W2D::W2DEntity>& entity : {_consoleBar.Cast<W2D::W2DEntity>(), _consoleText.Cast<W2D::W2DEntity>()}) {
        if (entity.IsValid() && entity->IsAttached() && stage.IsValid()) {
            stage->RemoveEntity(entity);
        }
    }
    // The pointers are cleared only after the removal above, which still needs them. From here on
    // OnLoad() finds no text and records the level names alone.
    _consoleBar = nullptr;
    _consoleText = nullptr;
    Game::Manager::OnDeactivate();
}

void DebugConsoleManager::OnLoad() {
    // The old name must be saved before the next line overwrites it. Loading level A and then B
    // leaves A as previous and B as current; loading B again leaves B in both.
    _previousLevel = _currentLevel;
    _currentLevel = BaseGameFeatureUnit::GetCurrentLevel();
    // The text is missing before activation and after deactivation; the level names above are
    // updated in either case.
    if (_consoleText.IsValid()) {
        _consoleText->text = _currentLevel;
        // Raised after the new text is written, as the helper does once it has filled in an
        // entity.
        _consoleText->changed = true;
    }
}
