#pragma once

#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

namespace Game {
class Entity;
}

// The painting: 20 pieces (4 rows of 5) lie scrambled on the picture's 20 hot
// spots; dragging a piece onto another hot spot swaps the two. A piece on its
// own hot spot ("hotspot_" + its name) is fixed: hidden, disabled and replaced
// by its "_placed" image. Twenty fixed pieces, or the skip button, show the
// "complete" entity and win. The placement is the game's "ItemsState".
class Painting : public MiniGame {
    CORVANE_DECLARE_CLASS(Painting);

public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 5;
    static constexpr int kPieces = kRows * kColumns;
    static constexpr float kPieceDepth = 9700.0f;
    static constexpr float kReturnTime = 0.3f;

    Painting();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void OnLoaded() override;
    void Start() override;
    void OnEnter() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void Finish() override;
    void Save() override;

    // The first hot spot under the mouse, or null.
    Ptr<Game::Entity> FindHotspotUnderMouse() const;
    // The piece under the mouse of the highest depth (the later of equal
    // ones loses), or with lowest the lowest (the later of equal ones wins).
    Ptr<Game::Entity> FindPieceUnderMouse(bool highest) const;
    void MovePieceToHotspot(const Util::String& piece, const Util::String& hotspot);
    void CheckPiecePlaced(const Util::String& piece, const Util::String& hotspot);
    void ReturnPiece(const Util::String& piece, const Util::String& hotspot);
    static void SetEntityVisibleByName(const Util::String& name, bool visible);
    static void SetEntityEnabledByName(const Util::String& name, bool enabled);
    // Keeps only pairs of a piece name and a hot spot name of the board.
    void ParsePlacement(const Util::String& text);
    Util::String PlacementToString() const;

    // Whether the name is one of the 20 pieces ("r_c") or hot spots.
    static bool IsPieceName(const Util::String& name);
    static bool IsHotspotName(const Util::String& name);

    const Util::Dictionary<Util::String, Util::String>& GetPlacement() const { return _placement; }
    const Util::Dictionary<Util::String, bool>& GetPlacedFlags() const { return _placedFlags; }
    int GetPlacedCount() const { return _placedCount; }
    const Util::String& GetSourceHotspot() const { return _sourceHotspot; }

protected:
    ~Painting() override;

private:
    void FillDefaultPlacement();
    void LayOutPieces();
    void Unfix(const Util::String& piece);
    bool IsPlaced(const Util::String& piece) const;
    void OnStartDrag();
    void OnStopDrag();
    void OnDrop();

    Util::String _sourceHotspot;
    int _placedCount = 0;
    Util::Dictionary<Util::String, bool> _placedFlags;
    Util::Dictionary<Util::String, Util::String> _placement;
};

CORVANE_REGISTER_CLASS(Painting);
