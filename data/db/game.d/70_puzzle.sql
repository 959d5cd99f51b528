-- The study desk's sliding-blocks puzzle. The picture lying on the blotter is
-- the "template" entity: the puzzle cuts its model into blocks, hides it
-- while the board is up and shows it again when the board is solved. A click
-- on the picture (the hot spot over it) starts the puzzle; the solved puzzle
-- reveals the note the picture covered.
INSERT INTO "_Instance_Background" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible) VALUES (
    guid('07941e9c-b725-4e1e-a96f-e54f14fa666f'), 'study_desk', '', 'puzzle_template', 'template',
    translation(392, 264, 30), float4(240, 240, 0, 0), 'study_desk/puzzle', 1);
INSERT INTO "_Instance_Background" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible) VALUES (
    guid('2cea7d8b-8f16-47f2-932b-c9058ce5797f'), 'study_desk', '', 'puzzle_note', 'puzzle_note',
    translation(620, 560, 25), float4(128, 64, 0, 0), 'study_desk/note', 0);
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg, W2DInputSize) VALUES (
    guid('019df0a3-67f4-4ea3-93da-21ddcb811e2b'), 'study_desk', '', 'puzzle_start', 'puzzle_start',
    translation(392, 264, 35), float4(240, 240, 0, 0), '', 1, 1, NULL, '', '', float4(240, 240, 0, 0));

-- The game itself: a "notstandart" game keeps the play screen's panel (and
-- its skip button) while it runs.
INSERT INTO "_Instance_MiniGame" (Guid, _Level, _Layers, Id, Name, GameType, GameStatus, GameLevel, NormalName,
    Text, Items, ItemsState) VALUES (
    guid('32b9b796-97be-4189-9138-e67cbb5b318a'), 'study_desk', '', 'PuzzleBlocks', 'PuzzleBlocks',
    'notstandart', 'notstarted', 'study_desk', '', '', '', '');

-- The in-scene "Skip" button beside the board.
INSERT INTO "_Instance_Button" (Guid, _Level, _Layers, Id, Name, Transform, W2DInputSize, W2DGraphics, W2DVisible,
    W2DEnabled, ButtonType) VALUES (
    guid('e6f0c741-43cb-45c8-8c0f-0d52b1e1e13f'), 'study_desk', '', 'puzzle_skip', 'Skip',
    translation(660, 480, 40), float4(128, 48, 0, 0), 'study_desk/skip', 1, 1, 'Skip');

-- The start (a click on the picture) and the finish (the note appears).
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('6a3d7b7c-6269-41e9-a7ba-40d43f0338a8'), 'study_desk_puzzle_start', 'study_desk', '', '', '', 0, 0,
    guid('1a362167-d6c6-459f-b136-ae0d0a155767'), guid('44ac0ed0-fba3-4376-8123-91a38590e8f7'),
    guid('75716e38-6622-4fcd-b03d-807b7906a12f'), guid('43b6aee3-4eaa-428c-a7ef-68d2d0ed814a'));
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('890c598d-8c60-4e4d-b0bf-4521a5c3f13e'), 'study_desk_puzzle_solved', 'study_desk', '', '', '', 0, 0,
    guid('a789db4b-6903-42bb-a83f-b1bcc4497e24'), guid('f68a3031-5eb8-4926-b33e-7fd79bcafc28'),
    guid('558caab3-8383-489d-ad90-87b01dccf208'), guid('7b0f31d6-1624-4d49-a2b1-6a38a415b13d'));

-- The remark when the picture is whole. The picture takes the mouse without
-- being enabled: a disabled entity is picked only while it is seen, and the
-- puzzle shows it again only when the board is solved, under the gap where
-- the last move left the pointer. Its start hot spot steps aside first.
ALTER TABLE "_Instance_Background" ADD COLUMN W2DEnabled INTEGER;
ALTER TABLE "_Instance_Background" ADD COLUMN W2DInputSize BLOB;
UPDATE "_Instance_Background" SET W2DEnabled = 0, W2DInputSize = float4(240, 240, 0, 0)
    WHERE Guid = guid('07941e9c-b725-4e1e-a96f-e54f14fa666f');
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('ea44d384-11df-4e75-b638-ec9c6f308305'), 'study_desk_puzzle_whole', 'study_desk', '', '', '', 0, 0,
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('c36d0642-00a3-492a-849d-306ecb504392'),
    guid('f24d2405-bcfa-4390-a10d-4b129c13008e'), guid('58280f6e-c474-47c2-b444-cf35213bb18a'));
