/*
 * Cuts a picture into a grid of labels in a window of its own, scrambles them with moves of the
 * empty block and lets the player slide them back. Start hides the template entity, builds the
 * board and shuffles it; a press then changes the arrangement at once, while OnFrame waits for the
 * slides to end before it shows overlays or the finished picture. The arrangement is indexed by
 * cell and holds block numbers, and a block is home in the cell of its own number. Blocks, names
 * and help numbers are indexed by block, so they are filled and cleared together.
 */
#include "minigames/PuzzleBlocksBase.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/ConfigManager.h"
#include "minigames/MiniGamesManagerBase.h"
#include "platform/RuntimeRandom.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/SeaquenceAnimator.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "ui/UISeams.h"
#include "ui/Window.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

CORVANE_IMPLEMENT_CLASS(PuzzleBlocksBase, "PBBS", MiniGame);

namespace {
constexpr const char* kBlockPrefix = "puzzle_";
constexpr const char* kHelpPrefix = "help_";
constexpr uint32_t kHelpAlign = 10;
// The overlay names count four blocks to a row, whatever the grid.
constexpr int kOverlayColumns = 4;
// A block coming home to this cell never waits for its overlay.
constexpr int kNoPendingCell = 15;
// A grid larger than this is no picture puzzle but a data fault.
constexpr int kMaxSide = 16;

// The first four values are the results of a random number modulo 4. A direction is the way the
// empty block goes; the neighbour slides the opposite way.
enum Direction { Up = 0, Down = 1, Left = 2, Right = 3, None = -1 };

int Opposite(int direction) {
    switch (direction) {
    case Up:
        return Down;
    case Down:
        return Up;
    case Left:
        return Right;
    case Right:
        return Left;
    default:
        // With no previous move this gives None, which equals no drawn direction, so the first
        // step of the shuffle is free.
        return None;
    }
}

// A block without an animator, or with one that has finished, counts as standing still.
bool IsAnimating(const Ptr<Element>& element) {
    const Ptr<UIAnimator>& animator = element->GetAnimator();
    return animator.IsValid() && animator->IsBusy() && !animator->IsFinished();
}

Util::String Numbered(const char* prefix, int number) {
    Util::String name(prefix);
    name.AppendInt(number);
    return name;
}

// Does not return, so the code behind the range checks can rely on the numbers.
[[noreturn]] void RefuseKey(const char* key, int value) {
    Core::Error("PuzzleBlocks: configuration \"%s\" key \"%s\" is out of range (%d)!",
                PuzzleBlocksBase::kConfigName, key, value);
}
} // namespace

PuzzleBlocksBase::PuzzleBlocksBase() = default;

PuzzleBlocksBase::~PuzzleBlocksBase() {
    // After a Stop the window is already gone and this does nothing.
    RemoveWindow();
}

bool PuzzleBlocksBase::IsOfLevel(const Util::String& level) const {
    return _levels.FindIndex(level) != -1;
}

// Example: block 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3, hence "puzzle_2_3". The label of the
// same block is named "puzzle_6", so the two do not clash.
Util::String PuzzleBlocksBase::OverlayName(int block) {
    Util::String name(kBlockPrefix);
    name.AppendInt(block / kOverlayColumns + 1);
    name.Append("_");
    name.AppendInt(block % kOverlayColumns + 1);
    return name;
}

void PuzzleBlocksBase::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    ParseLevels();
    if (reader->HasAttr(Attr::ItemsState)) {
        ParseItemsState(reader->GetString(Attr::ItemsState));
    }
    ReadConfiguration();
    // The configuration gives the whole line between two blocks, and BuildBoard takes half of it
    // off each side: a line of 4 becomes 2, and two neighbours giving up 2 each leave a gap of 4.
    _halfLine /= 2.0f;
    // Comes after the configuration, which may change the name the window takes as its title.
    EnsureWindow();
}

// Each key found replaces one member's value, and a missing key leaves it as it was. Without the
// manager or the section there is just a warning, and the range checks at the end are not reached.
void PuzzleBlocksBase::ReadConfiguration() {
    if (!ConfigManager::HasInstance()) {
        Core::Warning("Config Manager not Instance\n");
        return;
    }
    const ConfigManager* config = ConfigManager::Instance();
    const Util::String section(kConfigName);
    if (!config->HasConfig(section)) {
        Core::Warning("Not Sections puzzleblocks in config file\n");
        return;
    }
    const auto has = [&](const char* key) { return config->HasAttr(section, key); };
    if (has("cols")) {
        _columns = config->GetInt(section, "cols");
    }
    if (has("rows")) {
        _rows = config->GetInt(section, "rows");
    }
    if (has("sizeboardline")) {
        _halfLine = config->GetFloat(section, "sizeboardline");
    }
    if (has("puzzlewindowname")) {
        _windowName = config->GetString(section, "puzzlewindowname");
    }
    if (has("emptypart")) {
        _emptyBlock = config->GetInt(section, "emptypart");
    }
    if (has("shuffles")) {
        _shuffleMoves = config->GetInt(section, "shuffles");
    }
    if (has("startaanimmovetime")) {
        _startMoveTime = config->GetFloat(section, "startaanimmovetime");
    }
    if (has("startanim")) {
        _startAnimationOn = config->GetBool(section, "startanim");
    }
    if (has("starthelptextvisible")) {
        _helpVisible = config->GetBool(section, "starthelptextvisible");
    }
    if (has("helptextfont")) {
        _helpFont = config->GetString(section, "helptextfont");
    }
    if (has("helptextcolor")) {
        _helpColour = config->GetFloat4(section, "helptextcolor");
    }
    // A line of blocks has dead ends where the walk could only step back, and
    // every index below comes from these numbers: refuse a board they break.
    if (_columns < 2 || _columns > kMaxSide) {
        RefuseKey("cols", _columns);
    }
    if (_rows < 2 || _rows > kMaxSide) {
        RefuseKey("rows", _rows);
    }
    // The empty block is a block number from 0, so a board of 4 by 4 accepts 0 to 15.
    if (_emptyBlock < 0 || _emptyBlock >= _columns * _rows) {
        RefuseKey("emptypart", _emptyBlock);
    }
    if (_shuffleMoves < 0) {
        RefuseKey("shuffles", _shuffleMoves);
    }
    // The negated comparison also refuses a value that is not a number.
    if (!(_startMoveTime >= 0.0f)) {
        RefuseKey("startaanimmovetime", static_cast<int>(_startMoveTime));
    }
}

// Both set-up and Start call this. The window is created when there is none, as after a Stop;
// otherwise the existing one is reused and put in its place again.
void PuzzleBlocksBase::EnsureWindow() {
    if (!_window.IsValid()) {
        _window = Window::Create();
        _window->SetTitle(_windowName);
        _window->SetXAlign(Window::StringToXAlign("LeftSide"));
        _window->SetYAlign(Window::StringToYAlign("UpSide"));
        Ptr<Canvas> root = Canvas::Create();
        root->SetPosition(Math::float2(0.0f, 0.0f));
        root->SetSize(Math::float2(0.0f, 0.0f));
        root->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
        root->SetUVRect(Math::float4(0.0f, 0.0f, 1.0f, 1.0f));
        root->SetWindow(_window);
        _window->SetRootCanvas(root);
        root->Open();
    }
    // One window per game, below the play screen's: reading the table again
    // must not pile up windows in the UI manager.
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) {
        return;
    }
    if (!_window->IsOpen()) {
        _window->Open();
    }
    manager->DetachWindow(_window);
    manager->InsertWindow(0, _window);
    _window->SetLayer(kWindowDepth);
    if (MiniGamesManagerBase::HasInstance()) {
        // The window reports to the manager and not to this game: the manager routes input to the
        // single running game, which receives the presses in HandleMessage.
        _window->SetDispatcher(Ptr<Messaging::Dispatcher>(MiniGamesManagerBase::Instance()));
    }
}

void PuzzleBlocksBase::RemoveWindow() {
    if (!_window.IsValid()) {
        return;
    }
    // The board goes first, since taking the blocks off the canvas needs the window.
    ClearBoard();
    _window->SetDispatcher(nullptr);
    // At shutdown the UI manager may be gone before the game, and the window is then dropped
    // without being closed.
    if (UIManager::Instance() != nullptr) {
        _window->Close();
    }
    // The null pointer makes a second call harmless and tells EnsureWindow to create a new window.
    _window = nullptr;
}

void PuzzleBlocksBase::Stop() {
    MiniGame::Stop();
    RemoveWindow();
}

void PuzzleBlocksBase::Start() {
    EnsureWindow();
    _window->Show();
    _settling = false;
    _solved = false;
    _solvedSeen = false;
    _pendingBlock = -1;
    _startAnimating = _startAnimationOn;
    // Input stays blocked while the opening shuffle plays; OnFrame releases it once the blocks
    // stand still.
    _window->SetInputBlocked(_startAnimating);
    // A script-started game is started again when its level loads: one board.
    ClearBoard();
    _template = EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, Util::String(kTemplateName)),
                                                           true);
    // The blocks take the place of the template's picture, which comes back when the puzzle is
    // solved or completed.
    SetEntityVisible(_template, false);
    // This label is not put on the canvas; it carries the texture, size, centre and texture area
    // from which BuildBoard cuts the blocks.
    _pictureLabel = CreatePictureLabel(_template->GetString(Attr::W2DGraphics));
    _window->SetTextureName(_pictureLabel->GetTextureName());
    // The board starts out solved, and Shuffle needs its arrays filled.
    BuildBoard(true);
    Shuffle();
    MiniGame::Start();
}

Ptr<Element> PuzzleBlocksBase::CreatePictureLabel(const Util::String& modelName) {
    // The name becomes part of a resource path, so it is checked before the path is built.
    if (!W2D::W2DModel::IsSafeModelName(modelName)) {
        Core::Error("PuzzleBlocks: the entity \"%s\" names the model '%s', which leaves the model folder!",
                    kTemplateName, modelName.AsCharPtr());
    }
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    model->SetResourceId(Util::String("wmdl:") + modelName + ".wmdl");
    model->SetLoader(W2D::W2DModelLoader::Create());
    // Loaded at once, because the corner points are read in this same call.
    model->SetAsyncEnabled(false);
    // A file without a texture or an area gives nothing to cut into blocks.
    const bool loaded = model->Load() == Resources::Resource::Loaded && !model->GetTextureName().IsEmpty() &&
                        model->GetPoints()[1].x() > model->GetPoints()[0].x() &&
                        model->GetPoints()[3].y() > model->GetPoints()[0].y();
    model->SetLoader(nullptr);
    if (!loaded) {
        model->Unload();
        Core::Error("PuzzleBlocks: the model '%s' of the entity \"%s\" does not load!", modelName.AsCharPtr(),
                    kTemplateName);
    }
    const Util::String texture = model->GetTextureName();
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->LoadTexture(texture, false);
    }
    const Util::FixedArray<Math::float4>& points = model->GetPoints();
    const Util::FixedArray<Math::float2>& uvs = model->GetUVs();
    const float width = points[1].x() - points[0].x();
    const float height = points[3].y() - points[0].y();
    const Math::float2& position = model->GetPosition();
    Math::float2 centre(0.0f, 0.0f);
    // The model's position is a corner while the label wants a centre: position (100, 50) with
    // size 400 by 300 gives (300, 200). If either coordinate is negative, the centre stays at the
    // origin.
    if (position.x() >= 0.0f && position.y() >= 0.0f) {
        centre = Math::float2(position.x() + width / 2.0f, position.y() + height / 2.0f);
    }
    Ptr<Label> label = Label::Create();
    label->SetTextureName(texture);
    label->SetUVRect(Math::float4(uvs[0].x(), uvs[0].y(), uvs[2].x(), uvs[2].y()));
    label->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    label->SetSize(Math::float2(width, height));
    label->SetPosition(centre);
    // Comes last, because the points, texture coordinates and position above are bound by
    // reference to what the model returns.
    model->Unload();
    return label.Cast<Element>();
}

// Numbers the blocks row by row from 0, so with 4 columns row 1, column 2 is block 6. The arrays
// are only appended to and have to be empty on entry, or the indexes would no longer match the
// block numbers.
void PuzzleBlocksBase::BuildBoard(bool withHelp) {
    const Math::float2 centre = _pictureLabel->GetPosition();
    const Math::float2 size = _pictureLabel->GetSize();
    const Math::float4& uv = _pictureLabel->GetUVRect();
    const float cw = size.x() / static_cast<float>(_columns);
    const float ch = size.y() / static_cast<float>(_rows);
    const float du = (uv.z() - uv.x()) / static_cast<float>(_columns);
    const float dv = (uv.w() - uv.y()) / static_cast<float>(_rows);
    // Texture units per unit of width, so that a block shrunk by the line also shows less of the
    // picture instead of squeezing it. With a cell 100 wide covering 0.25 of the texture this is
    // 0.0025, and a half line of 2 trims 0.005 from each side.
    const float k = cw != 0.0f ? du / cw : 0.0f;
    const float h = _halfLine;
    const Ptr<Canvas>& root = _window->GetRootCanvas();
    int block = 0;
    for (int row = 0; row < _rows; row++) {
        for (int col = 0; col < _columns; col++, block++) {
            // Example: a picture 400 wide centred at x 300 with 4 columns has cells 100 wide, and
            // their centres lie at 150, 250, 350 and 450.
            const Math::float2 cell(centre.x() - size.x() / 2.0f + cw / 2.0f + static_cast<float>(col) * cw,
                                    centre.y() - size.y() / 2.0f + ch / 2.0f + static_cast<float>(row) * ch);
            const Math::float2 blockSize(cw - 2.0f * h, ch - 2.0f * h);
            Ptr<Label> label = Label::Create();
            label->SetPosition(cell);
            label->SetSize(blockSize);
            label->SetUVRect(Math::float4(uv.x() + static_cast<float>(col) * du + h * k,
                                          uv.y() + static_cast<float>(row) * dv + h * k,
                                          uv.x() + static_cast<float>(col + 1) * du - h * k,
                                          uv.y() + static_cast<float>(row + 1) * dv - h * k));
            label->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
            // The empty block is a real label, just invisible and disabled, so that each cell
            // holds a block and the arrays have no gap.
            label->SetVisible(block != _emptyBlock);
            label->SetEnabled(block != _emptyBlock);
            label->SetLayer(_blockDepth);
            // OnPress finds the block by this name.
            label->SetName(Numbered(kBlockPrefix, block));
            _blockNames.Append(label->GetName());
            _cellCentres.Append(cell);
            _arrangement.Append(block);
            root->AttachChild(label.Cast<Element>());
            if (withHelp) {
                Ptr<Text> help = Text::Create();
                help->SetSize(blockSize);
                help->SetPosition(cell);
                help->SetColor(Math::float4(0.0f, 0.0f, 0.0f, 1.0f));
                help->SetVisible(_helpVisible);
                help->SetAlign(kHelpAlign);
                // The number lies on top of its block; ignoring input lets the press reach the
                // block, whose name OnPress knows.
                help->SetIgnoreInput(true);
                Util::String number;
                number.AppendInt(block + 1);
                help->SetText(number);
                help->SetFontName(_helpFont);
                help->SetName(Numbered(kHelpPrefix, block));
                help->SetLayer(kHelpDepth);
                help->SetColor(_helpColour);
                label->AttachChild(help.Cast<Element>());
                _helpNumbers.Append(help);
            }
            _blocks.Append(label.Cast<Element>());
        }
    }
}

// Searches the arrangement backwards, from block to cell; -1 when the board is empty.
int PuzzleBlocksBase::CellOf(int block) const {
    return _arrangement.FindIndex(block);
}

// Walks the empty block about the solved board. Each step is a move the player could make, so the
// way back exists and the puzzle can be solved. The arrangement is changed step by step, while the
// labels get their final places and animations at the end.
void PuzzleBlocksBase::Shuffle() {
    const int count = _blocks.Size();
    Util::Array<Ptr<SeaquenceAnimator>> sequences;
    Util::Array<float> delays;
    Util::Array<bool> moved;
    if (_startAnimationOn) {
        for (int i = 0; i < count; i++) {
            sequences.Append(SeaquenceAnimator::Create());
            delays.Append(0.0f);
            moved.Append(false);
        }
    }
    Platform::RuntimeRandom::SeedWithTime();
    _shuffleDirections.Clear();
    int last = None;
    // Counts moves made, not directions drawn: a refused direction is drawn again. With at least
    // two rows and two columns each cell has a neighbour besides the one just left, so the walk
    // cannot get stuck.
    for (int made = 0; made < _shuffleMoves;) {
        const int direction = Platform::RuntimeRandom::Next() % 4;
        const int e = CellOf(_emptyBlock);
        const int row = e / _columns;
        const int col = e % _columns;
        int t = -1;
        switch (direction) {
        case Up:
            t = row > 0 ? e - _columns : -1;
            break;
        case Down:
            t = row < _rows - 1 ? e + _columns : -1;
            break;
        case Left:
            t = col > 0 ? e - 1 : -1;
            break;
        default:
            t = col < _columns - 1 ? e + 1 : -1;
            break;
        }
        // Refuses a step off the board and one that undoes the last, such as Down right after Up.
        if (t == -1 || direction == Opposite(last)) {
            continue;
        }
        const int b = _arrangement[t];
        if (_startAnimationOn) {
            Ptr<UIAnimator> move = UIAnimator::Create();
            move->StartMove(_cellCentres[t].x(), _cellCentres[t].y(), _cellCentres[e].x(), _cellCentres[e].y(),
                            _startMoveTime);
            // A block's delay is the time the other blocks have moved since its own last move, so
            // the slides play one after another. With 0.1 per move and blocks 5, 6, 5 moving in
            // turn, the delays are 0, 0.1 and 0.1: block 5 ends its first slide at 0.1 and begins
            // its second at 0.2.
            move->SetDelay(delays[b]);
            sequences[b]->AddAnimator(move);
            for (float& delay : delays) {
                delay += _startMoveTime;
            }
            delays[b] = 0.0f;
            moved[b] = true;
        }
        // The empty block and its neighbour trade cells; t is where the empty block goes and e is
        // where it was.
        _arrangement[t] = _emptyBlock;
        _arrangement[e] = b;
        last = direction;
        _shuffleDirections.Append(direction);
        made++;
    }
    for (int cell = 0; cell < count; cell++) {
        const int block = _arrangement[cell];
        _blocks[block]->SetPosition(_cellCentres[cell]);
        // A block that did not move gets no animator, since OnPress refuses a block as long as it
        // has one.
        if (_startAnimationOn && moved[block]) {
            _blocks[block]->SetAnimator(sequences[block].Cast<UIAnimator>());
        }
        if (!_helpNumbers.IsEmpty()) {
            _helpNumbers[block]->SetPosition(_cellCentres[cell]);
        }
    }
    // The walk may leave some blocks at home, or bring them back there, and their overlays have to
    // show from the start.
    ShowPlacedOverlays();
}

// The look-up may come back empty, and callers test for it: a block can do without an overlay.
Ptr<Game::Entity> PuzzleBlocksBase::FindOverlay(int block) const {
    if (!EntityManager::HasInstance()) {
        return Ptr<Game::Entity>();
    }
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, OverlayName(block)), false);
}

void PuzzleBlocksBase::ShowPlacedOverlays() {
    for (int cell = 0; cell < _arrangement.Size(); cell++) {
        if (_arrangement[cell] != cell) {
            continue;
        }
        const Ptr<Game::Entity> overlay = FindOverlay(cell);
        if (overlay.IsValid()) {
            SetEntityVisible(overlay, true);
        }
    }
}

// Sends the script action for showing or hiding straight to the entity's dispatcher. The entity is
// used unchecked, so callers pass a valid one.
void PuzzleBlocksBase::SetEntityVisible(const Ptr<Game::Entity>& entity, bool visible) {
    Ptr<Messaging::Message> action;
    if (visible) {
        Ptr<Actions::SetVisible> show = Actions::SetVisible::Create();
        show->SetEntityGuid(entity->GetGuid(Attr::Guid));
        action = show.Cast<Messaging::Message>();
    } else {
        Ptr<Actions::SetHidden> hide = Actions::SetHidden::Create();
        hide->SetEntityGuid(entity->GetGuid(Attr::Guid));
        action = hide.Cast<Messaging::Message>();
    }
    entity->GetDispatcher()->HandleMessage(action);
}

// Compares rows and columns instead of cell numbers, which would wrap round the edge. With 4
// columns and the empty block in cell 11, the block in cell 12 is one number away but sits at the
// start of the next row and cannot move. The empty block itself is at distance 0 and is refused
// too.
bool PuzzleBlocksBase::CanMove(int block) const {
    const int pb = CellOf(block);
    const int pe = CellOf(_emptyBlock);
    if (pb == -1 || pe == -1) {
        return false;
    }
    const int rb = pb / _columns, cb = pb % _columns;
    const int re = pe / _columns, ce = pe % _columns;
    return (cb == ce && (rb - re == 1 || re - rb == 1)) || (rb == re && (cb - ce == 1 || ce - cb == 1));
}

// An empty board counts as done.
bool PuzzleBlocksBase::AreAnimationsDone() const {
    for (const Ptr<Element>& block : _blocks) {
        if (IsAnimating(block)) {
            return false;
        }
    }
    return true;
}

void PuzzleBlocksBase::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (!message->CheckId(UIEvent::MessageId)) {
        MiniGame::HandleMessage(message);
        return;
    }
    const Ptr<UIEvent> event = message.Cast<UIEvent>();
    // UI events end here, and of these just the press of button 0 on an element matters; other
    // messages go to the base.
    if (event->GetType() != UIEvent::kButtonDown || event->GetButton() != 0 || !event->GetElement().IsValid()) {
        return;
    }
    OnPress(event->GetElement()->GetName());
}

void PuzzleBlocksBase::OnPress(const Util::String& elementName) {
    const int block = _blockNames.FindIndex(elementName);
    // Names that are not blocks are ignored, and so is a block that still has an animator, which
    // keeps a new slide from replacing one under way.
    if (block == -1 || _blocks[block]->GetAnimator().IsValid()) {
        return;
    }
    if (CanMove(block)) {
        MoveBlock(block, _emptyBlock);
        // Reads the arrangement MoveBlock has just changed, so it sees the solution while the last
        // block is still sliding.
        CheckSolved();
        W2DGameFeature::PropertyCalls::PlayEffect("activezone");
    } else {
        W2DGameFeature::PropertyCalls::PlayEffect("click_empty_2");
    }
}

void PuzzleBlocksBase::MoveBlock(int block, int emptyBlock) {
    // Both cells are looked up before either is written, because CellOf searches the array that
    // changes next.
    const int pe = CellOf(emptyBlock);
    const int pb = CellOf(block);
    _arrangement[pe] = block;
    _arrangement[pb] = emptyBlock;
    Ptr<UIAnimator> move = UIAnimator::Create();
    move->StartMove(_cellCentres[pb].x(), _cellCentres[pb].y(), _cellCentres[pe].x(), _cellCentres[pe].y(), _moveTime);
    _blocks[block]->SetAnimator(move);
    // The empty block is invisible and jumps to the vacated cell without a slide.
    _blocks[emptyBlock]->SetPosition(_cellCentres[pb]);
    const Ptr<Game::Entity> overlay = FindOverlay(block);
    if (!overlay.IsValid()) {
        return;
    }
    // A block arriving home shows its overlay when the slide is over, and input is blocked until
    // then: block 6 sliding into cell 6 becomes the pending one. In other cells its overlay is
    // hidden at once, as the block may just have left home.
    if (pe == block && pe != kNoPendingCell) {
        _pendingBlock = block;
        _pendingOverlayName = OverlayName(block);
        _window->SetInputBlocked(true);
    } else {
        SetEntityVisible(overlay, false);
    }
}

// Just notes the result; OnFrame acts on it, so the picture does not come back in the middle of
// the last slide.
void PuzzleBlocksBase::CheckSolved() {
    for (int cell = 0; cell < _arrangement.Size(); cell++) {
        if (_arrangement[cell] != cell) {
            _solvedSeen = false;
            return;
        }
    }
    _solvedSeen = true;
}

// Carries the game through its stages: end of the opening shuffle, overlay of a block come home,
// last slide, picture shown, final press. One frame can pass through several stages, as each test
// follows the step that may satisfy it.
void PuzzleBlocksBase::OnFrame() {
    if (_state != Running || !_window.IsValid()) {
        return;
    }
    if (_startAnimating && AreAnimationsDone()) {
        _startAnimating = false;
        _window->SetInputBlocked(false);
    }
    if (_solvedSeen) {
        _solvedSeen = false;
        _settling = true;
        _window->SetInputBlocked(true);
    }
    // The block's slide is over when it no longer has an animator.
    if (_pendingBlock != -1 && !_blocks[_pendingBlock]->GetAnimator().IsValid()) {
        if (EntityManager::HasInstance()) {
            const Ptr<Game::Entity> overlay =
                EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, _pendingOverlayName), false);
            if (overlay.IsValid()) {
                SetEntityVisible(overlay, true);
            }
        }
        _pendingBlock = -1;
        _window->SetInputBlocked(false);
    }
    // The last slide has ended: the template shows the whole picture again and the help numbers
    // go, but the game waits for a press before it completes.
    if (_settling && AreAnimationsDone()) {
        _solved = true;
        SetEntityVisible(_template, true);
        for (const Ptr<Text>& help : _helpNumbers) {
            help->SetVisible(false);
        }
        _settling = false;
    }
    // The press of the frame the picture comes back counts too.
    const UI::MouseReading* mouse = UI::Mouse();
    if (_solved && mouse != nullptr && mouse->wentDown[0]) {
        Complete();
    }
}

// Only brings back a window hidden by Save or Complete; the board itself is built by Start.
void PuzzleBlocksBase::OnEnter() {
    if (_window.IsValid()) {
        _window->Show();
    }
}

// Takes the labels off the canvas before the last references here are dropped; the help numbers
// are their children and go with them. The arrays are emptied together because BuildBoard appends
// to them and relies on equal indexes.
void PuzzleBlocksBase::ClearBoard() {
    const Ptr<Canvas> root = _window.IsValid() ? _window->GetRootCanvas() : Ptr<Canvas>();
    for (const Ptr<Element>& block : _blocks) {
        if (root.IsValid() && root->HasChild(block)) {
            root->RemoveChild(block);
        }
    }
    _helpNumbers.Clear();
    _blocks.Clear();
    _arrangement.Clear();
    _cellCentres.Clear();
    _blockNames.Clear();
    // OnFrame uses this as an index into the blocks, which are now gone.
    _pendingBlock = -1;
}

void PuzzleBlocksBase::OnLeave() {
    ClearBoard();
    MiniGame::OnLeave();
}

// More than a snapshot: after saving a running game the board is empty, and it takes another Start
// to fill it.
void PuzzleBlocksBase::Save() {
    MiniGame::Save();
    if (_window.IsValid()) {
        _window->Hide();
    }
    // Nothing of the board is stored and a restart shuffles anew: a level
    // left mid-game lets its board go too, and the return builds a fresh one.
    if (_state == Running) {
        OnLeave();
    }
}

void PuzzleBlocksBase::Complete() {
    // Won without the last move (skipped, or finished by a script): the
    // picture comes back as solving brings it, or the blotter stays bare.
    if (!_solved && _template.IsValid() && _template->IsActive()) {
        SetEntityVisible(_template, true);
    }
    // The board is taken down while the window still exists; the window itself is only hidden and
    // can be used again.
    OnLeave();
    MiniGame::Complete();
    if (_window.IsValid()) {
        _window->Hide();
    }
}
