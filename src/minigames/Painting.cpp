/*
 * Runs a swap puzzle on entities of the level, which are found by name. Set-up fills the
 * placement, a map from piece to hot spot, from the saved text or the built-in table; starting or
 * entering the level moves the entities to match. A drag records its source hot spot first, and
 * its end swaps two pieces and checks both. The placed flags and their count change together, and
 * a full count leads to the finish, as the skip message does. What is under the mouse is worked
 * out afresh from entity attributes on each call, so moves and visibility changes are written
 * there too.
 */
#include "minigames/Painting.h"

#include "db/Reader.h"
#include "foundation/math/matrix44.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "graphics/input/InputServer.h"
#include "managers/GameMessages.h"
#include "managers/MaskManager.h"
#include "minigames/MiniGamePanel.h"
#include "w2d/W2DGraphicsMessages.h"

#include <cstdio>

CORVANE_IMPLEMENT_CLASS(Painting, "PAIN", MiniGame);

namespace {
constexpr const char* kHotspotPrefix = "hotspot_";
constexpr const char* kPlacedSuffix = "_placed";
constexpr const char* kCompleteName = "complete";
// Entities with a z below this are left out of the search under the mouse.
constexpr float kDeepest = -1000000.0f;
// Entities of these categories count neither as a piece nor as a hot spot, even when they cover
// one.
constexpr const char* kSkippedCategories[] = {"Particle", "Container", "Hint", "Anchor", "Closeup"};

// hot spot -> piece that lies on it in a new game; no piece on its own.
constexpr const char* kDefaultPlacement[][2] = {
    {"hotspot_1_1", "3_4"}, {"hotspot_1_2", "3_2"}, {"hotspot_1_3", "4_1"}, {"hotspot_1_4", "3_3"},
    {"hotspot_1_5", "4_2"}, {"hotspot_2_1", "3_5"}, {"hotspot_2_2", "4_4"}, {"hotspot_2_3", "3_1"},
    {"hotspot_2_4", "4_5"}, {"hotspot_2_5", "4_3"}, {"hotspot_3_1", "2_3"}, {"hotspot_3_2", "1_2"},
    {"hotspot_3_3", "1_4"}, {"hotspot_3_4", "1_1"}, {"hotspot_3_5", "2_1"}, {"hotspot_4_1", "1_3"},
    {"hotspot_4_2", "1_5"}, {"hotspot_4_3", "2_2"}, {"hotspot_4_4", "2_5"}, {"hotspot_4_5", "2_4"},
};

// The callers use the result without a validity test, so the name has to belong to an entity that
// exists at that moment.
Ptr<Game::Entity> FindByName(const Util::String& name) {
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), true);
}

bool IsSkippedCategory(const Util::String& category) {
    for (const char* skipped : kSkippedCategories) {
        if (category == skipped) {
            return true;
        }
    }
    return false;
}

// The entities under the mouse in the order the Part lists the candidates:
// the enabled ones, then the disabled but visible ones.
Util::Array<Ptr<Game::Entity>> CandidatesUnderMouse() {
    Util::Array<Ptr<Game::Entity>> under;
    if (!EntityManager::HasInstance()) {
        return under;
    }
    const Math::float2 mouse = MiniGame::MousePosition();
    EntityManager* entities = EntityManager::Instance();
    // Enabled entities come first, so a search that stops at its first match prefers them to
    // disabled ones.
    Util::Array<Ptr<Game::Entity>> candidates = entities->FindEntitiesByAttr(Attr::Attribute(Attr::W2DEnabled, true), false);
    for (const Ptr<Game::Entity>& entity :
         entities->FindEntitiesByAttr(Attr::Attribute(Attr::W2DEnabled, false), false)) {
        if (entity->HasAttr(Attr::W2DVisible) && entity->GetBool(Attr::W2DVisible)) {
            candidates.Append(entity);
        }
    }
    for (const Ptr<Game::Entity>& entity : candidates) {
        if (!entity.IsValid() || IsSkippedCategory(entity->GetCategory()) || !entity->HasAttr(Attr::Transform) ||
            !entity->HasAttr(Attr::W2DInputSize)) {
            continue;
        }
        const Math::float4 position = entity->GetMatrix44(Attr::Transform).row(3);
        if (position.z() < kDeepest) {
            continue;
        }
        const Math::float4 size = entity->GetFloat4(Attr::W2DInputSize);
        // Written as a negated comparison so that a size that is not a number is refused along
        // with zero and negative ones.
        if (!(size.x() > 0.0f) || !(size.y() > 0.0f)) {
            continue;
        }
        const float x = position.x();
        const float y = position.y();
        // The rectangle starts at the position and leaves out its far edges: with x 100 and width
        // 50 the mouse hits from 100 up to, but not at, 150. Two entities side by side therefore
        // do not both claim the shared edge.
        if (!(x <= mouse.x() && mouse.x() < x + size.x() && y <= mouse.y() && mouse.y() < y + size.y())) {
            continue;
        }
        // The mask is asked in coordinates relative to the entity's corner. Without a mask manager
        // or a mask attribute the whole rectangle counts.
        if (MaskManager::HasInstance() && entity->HasAttr(Attr::W2DInputClickMask) &&
            !MaskManager::Instance()->IsPointInMask(Math::float2(mouse.x() - x, mouse.y() - y),
                                                    entity->GetString(Attr::W2DInputClickMask))) {
            continue;
        }
        under.Append(entity);
    }
    return under;
}

float DepthOf(const Ptr<Game::Entity>& entity) {
    return entity->GetMatrix44(Attr::Transform).row(3).z();
}
} // namespace

Painting::Painting() = default;

Painting::~Painting() = default;

// The length is tested before the characters are read. One character per number works because
// there are fewer than ten rows and columns: '1' + 4 is '5', the first row refused, so "4_5"
// passes while "5_1" and "4_6" do not.
bool Painting::IsPieceName(const Util::String& name) {
    return name.Length() == 3 && name[1] == '_' && name[0] >= '1' && name[0] < '1' + kRows && name[2] >= '1' &&
           name[2] < '1' + kColumns;
}

// The length test leaves exactly three characters behind the prefix for the piece test, so
// "hotspot_3_5" passes and "hotspot_3_5_placed" does not.
bool Painting::IsHotspotName(const Util::String& name) {
    const Util::String prefix(kHotspotPrefix);
    return name.Length() == prefix.Length() + 3 && name.FindStringIndex(prefix, 0) == 0 &&
           IsPieceName(name.ExtractToEnd(prefix.Length()));
}

void Painting::SetupFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _state = StateFromString(reader->GetString(Attr::GameStatus));
    _level = reader->GetString(Attr::GameLevel);
    // A missing attribute and an empty text both mean a new game. A text with content is not
    // topped up from the default table, so a piece it does not name gets no entry and is not moved
    // by the layout.
    const Util::String state = reader->HasAttr(Attr::ItemsState) ? reader->GetString(Attr::ItemsState) : Util::String();
    if (state.IsEmpty()) {
        FillDefaultPlacement();
    } else {
        ParsePlacement(state);
    }
    _loaded = true;
}

// The table lists the hot spot first but the map is keyed by piece, so each pair is turned round:
// {"hotspot_1_1", "3_4"} becomes "3_4" -> "hotspot_1_1".
void Painting::FillDefaultPlacement() {
    _placement.Clear();
    for (const auto& entry : kDefaultPlacement) {
        _placement.Add(Util::String(entry[1]), Util::String(entry[0]));
    }
}

// Reads "piece;hotspot;piece;hotspot". From "3_4;hotspot_1_1;3_2" the loop takes one pair and
// ends, as 3 < 3 fails for the lone piece. A refused pair is skipped as a whole, which keeps the
// next one aligned, and for a piece named twice the later hot spot wins.
void Painting::ParsePlacement(const Util::String& text) {
    const Util::Array<Util::String> tokens = text.Tokenize(";", ' ');
    // Only the board's own names reach the look-ups; a trailing piece without
    // its hot spot is left where the level has it.
    for (int i = 0; i + 1 < tokens.Size(); i += 2) {
        if (!IsPieceName(tokens[i]) || !IsHotspotName(tokens[i + 1])) {
            continue;
        }
        const int index = _placement.FindIndex(tokens[i]);
        if (index == -1) {
            _placement.Add(tokens[i], tokens[i + 1]);
        } else {
            _placement.ValueAtIndex(index) = tokens[i + 1];
        }
    }
}

// The inverse of ParsePlacement, without a separator at the end. An empty placement gives an empty
// text, which set-up reads as a new game.
Util::String Painting::PlacementToString() const {
    Util::String text;
    for (int i = 0; i < _placement.Size(); i++) {
        if (i > 0) {
            text.Append(";");
        }
        text.Append(_placement.KeyAtIndex(i));
        text.Append(";");
        text.Append(_placement.ValueAtIndex(i));
    }
    return text;
}

void Painting::OnLoaded() {
    _blockHotSpotDrops = true;
    _blockItemReturn = true;
}

void Painting::Start() {
    // Set before the layout: laying out can fix the last piece and reach Finish, and its Completed
    // state must not be overwritten afterwards.
    _state = Running;
    // A script-started game is started again on its level's next load: the
    // flags stay one per piece and the count stays the number of fixed ones.
    for (int row = 1; row <= kRows; row++) {
        for (int col = 1; col <= kColumns; col++) {
            char key[24];
            std::snprintf(key, sizeof(key), "%d_%d", row, col);
            if (!_placedFlags.Contains(Util::String(key))) {
                _placedFlags.Add(Util::String(key), false);
            }
        }
    }
    LayOutPieces();
}

// Applies the recorded placement to the level's entities again on each entry. Pieces whose flag is
// already set are not counted a second time.
void Painting::OnEnter() {
    MiniGame::OnEnter();
    LayOutPieces();
}

void Painting::LayOutPieces() {
    // Fixing a piece may finish the game and change nothing of the placement,
    // but walk a copy all the same.
    const Util::Dictionary<Util::String, Util::String> placement = _placement;
    for (int i = 0; i < placement.Size(); i++) {
        // The move comes first, so that a piece the check then hides already stands on its hot
        // spot.
        MovePieceToHotspot(placement.KeyAtIndex(i), placement.ValueAtIndex(i));
        CheckPiecePlaced(placement.KeyAtIndex(i), placement.ValueAtIndex(i));
    }
}

// A hot spot disabled under a fixed piece can still be found while it is visible, because the
// candidates include disabled visible entities.
Ptr<Game::Entity> Painting::FindHotspotUnderMouse() const {
    for (const Ptr<Game::Entity>& entity : CandidatesUnderMouse()) {
        if (entity->HasAttr(Attr::Name) && entity->GetString(Attr::Name).FindStringIndex(kHotspotPrefix, 0) != -1) {
            return entity;
        }
    }
    return Ptr<Game::Entity>();
}

// Whatever is not a hot spot counts here, whether or not it has a piece's name. Pieces laid by
// MovePieceToHotspot share one depth, so ties are normal: with two at 9700, the highest search
// returns the first candidate and the lowest search the last, which gives OnStopDrag both pieces
// of a swap.
Ptr<Game::Entity> Painting::FindPieceUnderMouse(bool highest) const {
    Ptr<Game::Entity> best;
    for (const Ptr<Game::Entity>& entity : CandidatesUnderMouse()) {
        if (entity->HasAttr(Attr::Name) && entity->GetString(Attr::Name).FindStringIndex(kHotspotPrefix, 0) != -1) {
            continue;
        }
        if (!best.IsValid() || (highest ? DepthOf(entity) > DepthOf(best) : !(DepthOf(entity) > DepthOf(best)))) {
            best = entity;
        }
    }
    return best;
}

void Painting::MovePieceToHotspot(const Util::String& piece, const Util::String& hotspot) {
    const Ptr<Game::Entity> spot = FindByName(hotspot);
    const Ptr<Game::Entity> entity = FindByName(piece);
    // The piece takes over the hot spot's whole matrix, scale and rotation included; only z, at
    // row 3 column 2, is replaced by the common piece depth.
    Math::matrix44 transform = spot->GetMatrix44(Attr::Transform);
    transform.set(3, 2, kPieceDepth);
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    entity->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
    // The attribute is written besides sending the message because the search under the mouse and
    // DepthOf read the transform from the entity.
    entity->SetMatrix44(Attr::Transform, transform);
    const Ptr<Game::Entity> under = FindHotspotUnderMouse();
    if (under.IsValid()) {
        MiniGamePanel::IgnoreInPicking(under);
    }
    // Each piece has one entry, which is overwritten in place. Between the two moves of a swap,
    // both pieces may name the same hot spot for a moment.
    const int index = _placement.FindIndex(piece);
    if (index == -1) {
        _placement.Add(piece, hotspot);
    } else {
        _placement.ValueAtIndex(index) = hotspot;
    }
}

bool Painting::IsPlaced(const Util::String& piece) const {
    const int index = _placedFlags.FindIndex(piece);
    return index != -1 && _placedFlags.ValueAtIndex(index);
}

// A piece is home when its name occurs in the hot spot's name, as "3_4" does in "hotspot_3_4".
// With single-digit rows and columns no second piece matches the same hot spot. A piece that is
// not home is left as it is; undoing a fixed one is the work of Unfix.
void Painting::CheckPiecePlaced(const Util::String& piece, const Util::String& hotspot) {
    if (hotspot.FindStringIndex(piece, 0) == -1) {
        return;
    }
    const Ptr<Game::Entity> entity = FindByName(piece);
    SetEntityVisibleByName(piece, false);
    SetEntityEnabledByName(piece, false);
    SetEntityEnabledByName(hotspot, false);
    SetEntityVisibleByName(piece + kPlacedSuffix, true);
    // The count rises only when a flag turns true, so checking a fixed piece again does not bring
    // the win closer.
    const int index = _placedFlags.FindIndex(piece);
    if (index == -1) {
        // Only the board's pieces have flags (set-up refuses other names).
        _placedFlags.Add(piece, true);
        _placedCount++;
    } else if (!_placedFlags.ValueAtIndex(index)) {
        _placedFlags.ValueAtIndex(index) = true;
        _placedCount++;
    }
    MiniGamePanel::IgnoreInPicking(entity);
    // The win is declared from inside the check, so callers may find the game completed when it
    // returns.
    if (_placedCount == kPieces) {
        Finish();
    }
}

// Returns early for a piece that is not fixed, so that each decrement undoes one earlier increment
// and the count stays equal to the number of true flags.
void Painting::Unfix(const Util::String& piece) {
    const int index = _placedFlags.FindIndex(piece);
    if (index == -1 || !_placedFlags.ValueAtIndex(index)) {
        return;
    }
    SetEntityVisibleByName(piece + kPlacedSuffix, false);
    SetEntityVisibleByName(piece, true);
    _placedFlags.ValueAtIndex(index) = false;
    _placedCount--;
}

void Painting::ReturnPiece(const Util::String& piece, const Util::String& hotspot) {
    // Both names can be empty: the source until a first drag has begun on a hot spot with a piece,
    // the piece when nothing lies under the mouse.
    if (piece.IsEmpty() || hotspot.IsEmpty()) {
        return;
    }
    const Ptr<Game::Entity> entity = FindByName(piece);
    const Ptr<Game::Entity> spot = FindByName(hotspot);
    Ptr<W2DGraphicsFeature::SetPosition> move = W2DGraphicsFeature::SetPosition::Create();
    move->animationKey.Generate();
    const Math::float4 from = entity->GetMatrix44(Attr::Transform).row(3);
    const Math::float4 to = spot->GetMatrix44(Attr::Transform).row(3);
    // The slide runs in x and y only, from where the piece was let go to the hot spot. The
    // placement needs no change, since the piece goes back to its source.
    move->start = Math::float2(from.x(), from.y());
    move->end = Math::float2(to.x(), to.y());
    move->duration = kReturnTime;
    move->elapsed = 0.0f;
    entity->GetDispatcher()->HandleMessage(move.Cast<Messaging::Message>());
    if (entity->HasAttr(Attr::Draggable)) {
        entity->SetBool(Attr::Draggable, true);
    }
    // OnStartDrag may have lifted the piece off its own hot spot, and this check fixes it there
    // again.
    CheckPiecePlaced(piece, hotspot);
}

void Painting::SetEntityVisibleByName(const Util::String& name, bool visible) {
    const Ptr<Game::Entity> entity = FindByName(name);
    const Util::Guid guid = entity->GetGuid(Attr::Guid);
    W2DGameFeature::PropertyCalls::SendVisibility(entity, guid, visible);
    if (entity->HasAttr(Attr::Container) && entity->GetGuid(Attr::Container).IsValid()) {
        const Ptr<Game::Entity> container = W2DGameFeature::PropertyCalls::FindEntity(entity->GetGuid(Attr::Container));
        if (container.IsValid()) {
            // The container is told as well, with the entity's Guid rather than its own.
            W2DGameFeature::PropertyCalls::SendVisibility(container, guid, visible);
        }
    }
    // The attribute is kept in step with the message because CandidatesUnderMouse reads it for
    // disabled entities.
    if (entity->HasAttr(Attr::W2DVisible)) {
        entity->SetBool(Attr::W2DVisible, visible);
    }
}

// Dragging is switched together with the input, and W2DEnabled is updated since it decides in
// which group CandidatesUnderMouse looks for the entity.
void Painting::SetEntityEnabledByName(const Util::String& name, bool enabled) {
    const Ptr<Game::Entity> entity = FindByName(name);
    if (entity->HasAttr(Attr::Draggable)) {
        entity->SetBool(Attr::Draggable, enabled);
    }
    W2DGameFeature::PropertyCalls::SendSetEnable(entity, entity->GetGuid(Attr::Guid), enabled);
    if (entity->HasAttr(Attr::W2DEnabled)) {
        entity->SetBool(Attr::W2DEnabled, enabled);
    }
}

// Handles four messages and ignores the rest, without passing them to the base. A skip wins at
// once and leaves the pieces where they lie.
void Painting::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::StartDrag::MessageId)) {
        OnStartDrag();
    } else if (message->CheckId(W2DInputFeature::StopDrag::MessageId)) {
        OnStopDrag();
    } else if (message->CheckId(W2DInputFeature::Drop::MessageId)) {
        OnDrop();
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void Painting::OnStartDrag() {
    const Ptr<Game::Entity> hot = FindHotspotUnderMouse();
    if (!hot.IsValid()) {
        return;
    }
    const Ptr<Game::Entity> piece = FindPieceUnderMouse(true);
    if (!piece.IsValid()) {
        return;
    }
    // OnStopDrag needs this name both to send a piece back and to know where the displaced piece
    // goes.
    _sourceHotspot = hot->GetString(Attr::Name);
    Unfix(piece->GetString(Attr::Name));
}

// Takes the highest piece under the mouse as the dragged one and the lowest as the one it was
// dropped on. In a new game, dragging 3_4 from hotspot_1_1 onto hotspot_1_2 sends 3_2 to
// hotspot_1_1 and leaves 3_4 on hotspot_1_2.
void Painting::OnStopDrag() {
    const Ptr<Game::Entity> low = FindPieceUnderMouse(false);
    if (!low.IsValid()) {
        return;
    }
    const Ptr<Game::Entity> hot = FindHotspotUnderMouse();
    const Util::String lowName = low->GetString(Attr::Name);
    if (!hot.IsValid()) {
        Util::String piece = lowName;
        // Let go outside the hot spots: if the lowest entity is no piece of the placement, such as
        // something lying behind the board, the topmost one is sent back instead.
        if (!_placement.Contains(lowName)) {
            const Ptr<Game::Entity> top = FindPieceUnderMouse(true);
            piece = top.IsValid() ? top->GetString(Attr::Name) : Util::String();
        }
        ReturnPiece(piece, _sourceHotspot);
        return;
    }
    const Ptr<Game::Entity> top = FindPieceUnderMouse(true);
    if (!top.IsValid()) {
        return;
    }
    const Util::String topName = top->GetString(Attr::Name);
    const Util::String target = hot->GetString(Attr::Name);
    // Only the board's pieces move: anything else under the mouse stays put.
    if (!IsPieceName(lowName) || !IsPieceName(topName) || !IsHotspotName(_sourceHotspot)) {
        return;
    }
    // The displaced piece may be a fixed one, which has to be shown and taken off the count before
    // it moves; the dragged piece was released when the drag began.
    Unfix(lowName);
    MovePieceToHotspot(lowName, _sourceHotspot);
    // If a single piece lies under the mouse, both names are the same, and this second move is the
    // one that stands.
    MovePieceToHotspot(topName, target);
    // The checks wait until both moves are recorded, so a win found by either comes with the
    // placement complete.
    CheckPiecePlaced(topName, target);
    CheckPiecePlaced(lowName, _sourceHotspot);
}

// Records a new place for the topmost piece alone; the swap and the check for a fixed piece belong
// to OnStopDrag.
void Painting::OnDrop() {
    const Ptr<Game::Entity> piece = FindPieceUnderMouse(true);
    const Ptr<Game::Entity> hot = FindHotspotUnderMouse();
    if (!piece.IsValid() || !hot.IsValid()) {
        return;
    }
    MovePieceToHotspot(piece->GetString(Attr::Name), hot->GetString(Attr::Name));
}

void Painting::Finish() {
    SetEntityVisibleByName(kCompleteName, true);
    // The state and the save flag are set before the announcement, so that whoever reacts to it
    // finds the game completed.
    _state = Completed;
    _saveAfterFinish = true;
    AnnounceFinished();
}

void Painting::Save() {
    // Written in the form ParsePlacement reads back at the next set-up.
    const Util::String placement = PlacementToString();
    WriteRow(&placement);
}
