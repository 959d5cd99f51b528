#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/String.h"
#include "minigames/MiniGame.h"

namespace Game {
class Entity;
}
class Element;
class Text;
class UIAnimator;
class SeaquenceAnimator;
class Window;

// The sliding-blocks puzzle: the picture of the level's "template" entity cut
// into a grid of labels in a window of the game's own, one block left out,
// shuffled by a random walk of the gap (so always solvable) and slid back by
// the player. A block that reaches its home cell may reveal a placed overlay
// entity of the level; the solved board shows the whole picture again and
// the next left press completes the game. Nothing of the board is saved.
class PuzzleBlocksBase : public MiniGame {
    CORVANE_DECLARE_CLASS(PuzzleBlocksBase);

public:
    static constexpr const char* kConfigName = "puzzleblocks";
    static constexpr const char* kTemplateName = "template";
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kDefaultStartMoveTime = 0.1f;
    static constexpr int kBlockDepth = 20000;
    static constexpr int kHelpDepth = 20100;
    static constexpr int kWindowDepth = -1000000;

    PuzzleBlocksBase();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    bool IsOfLevel(const Util::String& level) const override;
    void OnLoaded() override {}
    void Start() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnFrame() override;
    void OnEnter() override;
    void OnLeave() override;
    void Save() override;
    void Complete() override;
    // Also takes the window out of the UI manager: the game state is over.
    void Stop() override;

    virtual void BuildBoard(bool withHelp);
    virtual void MoveBlock(int block, int emptyBlock);
    virtual void CheckSolved();

    void Shuffle();
    // Whether the block's cell is next to the empty block's cell.
    bool CanMove(int block) const;
    bool AreAnimationsDone() const;
    void ShowPlacedOverlays();
    static void SetEntityVisible(const Ptr<Game::Entity>& entity, bool visible);
    // A label with the picture's texture, rectangle and size, centred where the
    // model lies; never attached. A model name that would leave the model
    // folder, or a model that does not load, is fatal and names the entity.
    Ptr<Element> CreatePictureLabel(const Util::String& modelName);
    // The placed overlay entity's name of a block: the 4-column rule, whatever
    // the configured grid.
    static Util::String OverlayName(int block);

    const Ptr<Window>& GetWindow() const { return _window; }
    const Util::Array<Ptr<Element>>& GetBlocks() const { return _blocks; }
    const Util::Array<Ptr<Text>>& GetHelpNumbers() const { return _helpNumbers; }
    const Util::Array<int>& GetArrangement() const { return _arrangement; }
    const Util::Array<Math::float2>& GetCellCentres() const { return _cellCentres; }
    int GetColumns() const { return _columns; }
    int GetRows() const { return _rows; }
    int GetEmptyBlock() const { return _emptyBlock; }
    int GetShuffleMoves() const { return _shuffleMoves; }
    float GetStartMoveTime() const { return _startMoveTime; }
    float GetHalfLine() const { return _halfLine; }
    bool IsStartAnimating() const { return _startAnimating; }
    bool IsSettling() const { return _settling; }
    bool IsSolved() const { return _solved; }
    int GetPendingBlock() const { return _pendingBlock; }
    // The directions of the last shuffle's moves (0 up, 1 down, 2 left, 3 right).
    const Util::Array<int>& GetShuffleDirections() const { return _shuffleDirections; }

protected:
    ~PuzzleBlocksBase() override;

private:
    void ReadConfiguration();
    void EnsureWindow();
    void RemoveWindow();
    void ClearBoard();
    int CellOf(int block) const;
    Ptr<Game::Entity> FindOverlay(int block) const;
    void OnPress(const Util::String& elementName);

    int _blockDepth = kBlockDepth;
    Ptr<Game::Entity> _template;
    Ptr<Element> _pictureLabel;
    Util::Array<Ptr<Text>> _helpNumbers;
    Util::Array<Ptr<Element>> _blocks;
    Util::Array<int> _arrangement;
    Util::Array<Math::float2> _cellCentres;
    Util::Array<Util::String> _blockNames;
    int _columns = 4;
    int _rows = 4;
    int _emptyBlock = 15;
    int _shuffleMoves = 25;
    float _halfLine = 2.0f;
    float _moveTime = kMoveTime;
    float _startMoveTime = kDefaultStartMoveTime;
    bool _helpVisible = false;
    bool _startAnimationOn = true;
    bool _startAnimating = true;
    bool _settling = false;
    bool _solved = false;
    bool _solvedSeen = false;
    Util::String _pendingOverlayName;
    int _pendingBlock = -1;
    Ptr<Window> _window;
    Util::String _windowName = "puzzle";
    Util::String _helpFont = "default";
    Math::float4 _helpColour{0.0f, 0.0f, 0.0f, 1.0f};
    Util::Array<int> _shuffleDirections;
};

CORVANE_REGISTER_CLASS(PuzzleBlocksBase);
