-- The study desk's sliding-blocks puzzle. The picture lying on the blotter is
-- the "template" entity: the puzzle cuts its model into blocks, hides it
-- while the board is up and shows it again when the board is solved. A click
-- on the picture (the hot spot over it) starts the puzzle; the solved puzzle
-- reveals the note the picture covered and the lens's handle.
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

-- The in-scene "Skip" button beside the board: shown while the board is up,
-- so that it fills only then and never stands beside a whole picture. It
-- fills as its locked look shrinks from the left over the whole button, so
-- the button keeps its border all round; locked until it has filled.
INSERT INTO "_Instance_Button" (Guid, _Level, _Layers, Id, Name, Transform, W2DInputSize, W2DGraphics,
    W2DClickedGraphics, W2DDisabledGraphics, W2DVisible, W2DEnabled, ButtonType) VALUES (
    guid('e6f0c741-43cb-45c8-8c0f-0d52b1e1e13f'), 'study_desk', '', 'puzzle_skip', 'Skip',
    translation(660, 480, 40), float4(128, 48, 0, 0), 'study_desk/skip', 'study_desk/skip', 'study_desk/skip_locked',
    0, 0, 'Skip');

-- The lens's handle lies on the picture's top-left corner, where the board's
-- blocks would cover it and its gap show it: the solved puzzle uncovers it
-- with the note, as the study's list uncovers the lens's glass.
UPDATE "_Instance_Item" SET W2DVisible = 0, W2DEnabled = 0
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06');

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

-- The remark when the picture is whole: the puzzle shows it again only when
-- the board is solved. The picture takes the mouse without being enabled (a
-- disabled entity is picked only while it is seen); its start hot spot
-- steps aside first.
ALTER TABLE "_Instance_Background" ADD COLUMN W2DEnabled INTEGER;
ALTER TABLE "_Instance_Background" ADD COLUMN W2DInputSize BLOB;
UPDATE "_Instance_Background" SET W2DEnabled = 0, W2DInputSize = float4(240, 240, 0, 0)
    WHERE Guid = guid('07941e9c-b725-4e1e-a96f-e54f14fa666f');
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('ea44d384-11df-4e75-b638-ec9c6f308305'), 'study_desk_puzzle_whole', 'study_desk', '', '', '', 0, 0,
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('c36d0642-00a3-492a-849d-306ecb504392'),
    guid('f24d2405-bcfa-4390-a10d-4b129c13008e'), guid('58280f6e-c474-47c2-b444-cf35213bb18a'));

-- The Skip button comes with the board and goes once nothing is left to skip;
-- the won puzzle uncovers the handle (scripts in static.d/70_puzzle.sql).
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('5ac062ea-fdf0-4185-8e6f-3dbda426884f'), 'study_desk_puzzle_skip_shown', 'study_desk', '', '', '', 0, 0,
    guid('28371fd6-f787-4570-b6ab-14ffea809c33'), guid('5f7d1199-1c1b-4b33-9c2d-77b032d2de71'),
    guid('6bceed7d-89c0-437f-9fac-623bdfb16f3b'), guid('0e57703e-4fd6-4954-8305-d3fad6aefdca'));
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('6c99b078-8b16-40ef-8ceb-589c961d8286'), 'study_desk_puzzle_skip_gone', 'study_desk', '', '', '', 0, 0,
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('dddfb84b-e198-4fa5-97ae-db5d0ddf9d31'),
    guid('f0ff31e0-50c8-4779-9e1d-d207b5dab823'), guid('c849fc79-2e35-41f6-b4d5-9cc26e44d832'));
INSERT INTO "_Instance_Trigger" (TaskGUID, Name, _Level, TriggerCategory, State, CurrentAction, Repeat,
    AlwaysRunning, ConditionBlock, ConditionRef, StatementBlock, StatementRef) VALUES (
    guid('21bfe62c-f9ab-4c6b-b99b-18026c2b7fb4'), 'study_desk_handle_uncovered', 'study_desk', '', '', '', 0, 0,
    guid('a789db4b-6903-42bb-a83f-b1bcc4497e24'), guid('f68a3031-5eb8-4926-b33e-7fd79bcafc28'),
    guid('2bfdaeea-09bb-4de2-9fb9-e916ee1b3b1a'), guid('118bee93-7990-4b49-b529-fdc6a0575c31'));
