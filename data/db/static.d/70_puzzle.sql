-- The study desk's puzzle triggers (see "_Instance_Trigger" in game.d/70_puzzle.sql).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('1a362167-d6c6-459f-b136-ae0d0a155767'), guid('44ac0ed0-fba3-4376-8123-91a38590e8f7'), 'Atom',
    'IsClicked entity=019df0a3-67f4-4ea3-93da-21ddcb811e2b');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('75716e38-6622-4fcd-b03d-807b7906a12f'), guid('43b6aee3-4eaa-428c-a7ef-68d2d0ed814a'), 'Action',
    'SetHidden entity=019df0a3-67f4-4ea3-93da-21ddcb811e2b faded=no; SetEnable entity=019df0a3-67f4-4ea3-93da-21ddcb811e2b state=no; StartMiniGame gamename=PuzzleBlocks');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('a789db4b-6903-42bb-a83f-b1bcc4497e24'), guid('f68a3031-5eb8-4926-b33e-7fd79bcafc28'), 'Atom',
    'ConditionMiniGameFinished minigame=PuzzleBlocks');
-- The won puzzle closes the remark that one more click is wanted: the click
-- may have gone to the in-game menu over the desk, which leaves the remark
-- up, to come back with the desk after a quit.
INSERT INTO "_Scripts_Statements" VALUES (
    guid('558caab3-8383-489d-ad90-87b01dccf208'), guid('7b0f31d6-1624-4d49-a2b1-6a38a415b13d'), 'Action',
    'SetVisible entity=2cea7d8b-8f16-47f2-932b-c9058ce5797f; CloseWindow');

-- study_desk_puzzle_whole: the picture is seen while the puzzle still runs,
-- which is once the board is solved (the puzzle hides it from its start),
-- wherever the pointer rests: a hint says that one more click finishes it.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('c36d0642-00a3-492a-849d-306ecb504392'), 'And',
    'bc4eaa10-19ce-49ba-9234-f7078414b8f2;f8a10b02-3a09-4abc-a223-15d85b00a58f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('bc4eaa10-19ce-49ba-9234-f7078414b8f2'), 'Atom',
    'ConditionEntityVisible entity=07941e9c-b725-4e1e-a96f-e54f14fa666f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('f8a10b02-3a09-4abc-a223-15d85b00a58f'), 'Atom',
    'ConditionMiniGameStarted minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('f24d2405-bcfa-4390-a10d-4b129c13008e'), guid('58280f6e-c474-47c2-b444-cf35213bb18a'), 'Action',
    'ShowMessage id=af122e26-eff3-44fa-9a48-d6f511cc0c32');

-- The actions of one trigger all act on the entity its first action names:
-- the Skip button and the handle have triggers of their own.
-- study_desk_puzzle_skip_shown: the board is up, the Skip button beside it.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('28371fd6-f787-4570-b6ab-14ffea809c33'), guid('5f7d1199-1c1b-4b33-9c2d-77b032d2de71'), 'Atom',
    'ConditionMiniGameStarted minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('6bceed7d-89c0-437f-9fac-623bdfb16f3b'), guid('0e57703e-4fd6-4954-8305-d3fad6aefdca'), 'Action',
    'SetVisible entity=e6f0c741-43cb-45c8-8c0f-0d52b1e1e13f');
-- study_desk_puzzle_skip_gone: the picture is whole (as for the remark) or
-- the game is won: nothing is left to skip.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('dddfb84b-e198-4fa5-97ae-db5d0ddf9d31'), 'Or',
    '23656ca5-4a4d-46c6-850e-28154530af9c;68f443a0-53c8-462c-a5e1-56663a4c59d4');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('23656ca5-4a4d-46c6-850e-28154530af9c'), 'And',
    'ad49766a-16d5-485e-812a-f889cf675423;1a42168f-947d-41cb-965f-a30442cf4a66');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('ad49766a-16d5-485e-812a-f889cf675423'), 'Atom',
    'ConditionEntityVisible entity=07941e9c-b725-4e1e-a96f-e54f14fa666f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('1a42168f-947d-41cb-965f-a30442cf4a66'), 'Atom',
    'ConditionMiniGameStarted minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0cd44578-9174-4db2-b1e4-7ec24b40ea9b'), guid('68f443a0-53c8-462c-a5e1-56663a4c59d4'), 'Atom',
    'ConditionMiniGameFinished minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('f0ff31e0-50c8-4779-9e1d-d207b5dab823'), guid('c849fc79-2e35-41f6-b4d5-9cc26e44d832'), 'Action',
    'SetHidden entity=e6f0c741-43cb-45c8-8c0f-0d52b1e1e13f faded=no');
-- study_desk_handle_uncovered: the won puzzle (its condition is the finish
-- trigger's) leaves the lens's handle to be taken.
INSERT INTO "_Scripts_Statements" VALUES (
    guid('2bfdaeea-09bb-4de2-9fb9-e916ee1b3b1a'), guid('118bee93-7990-4b49-b529-fdc6a0575c31'), 'Action',
    'SetVisible entity=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06; SetEnable entity=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06 state=yes');
