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
INSERT INTO "_Scripts_Statements" VALUES (
    guid('558caab3-8383-489d-ad90-87b01dccf208'), guid('7b0f31d6-1624-4d49-a2b1-6a38a415b13d'), 'Action',
    'SetVisible entity=2cea7d8b-8f16-47f2-932b-c9058ce5797f');

-- study_desk_puzzle_whole: the pointer leaves the picture while the puzzle
-- still runs, which can only be once the board is solved (the pointer rests
-- on the gap of the last move, over the picture, and goes on to a block or
-- away); a hint says that one more click finishes it. The pointer is
-- asked first, so that nothing of it is kept for later.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('c36d0642-00a3-492a-849d-306ecb504392'), 'And',
    'bc4eaa10-19ce-49ba-9234-f7078414b8f2;f8a10b02-3a09-4abc-a223-15d85b00a58f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('bc4eaa10-19ce-49ba-9234-f7078414b8f2'), 'Atom',
    'MouseOut entity=07941e9c-b725-4e1e-a96f-e54f14fa666f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('90d60890-7be3-4276-906b-fbe1c0e266fc'), guid('f8a10b02-3a09-4abc-a223-15d85b00a58f'), 'Atom',
    'ConditionMiniGameStarted minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('f24d2405-bcfa-4390-a10d-4b129c13008e'), guid('58280f6e-c474-47c2-b444-cf35213bb18a'), 'Action',
    'ShowMessage id=af122e26-eff3-44fa-9a48-d6f511cc0c32');
