-- The study desk's puzzle triggers (see "_Instance_Trigger" in game.d/70_puzzle.sql).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('1a362167-d6c6-459f-b136-ae0d0a155767'), guid('44ac0ed0-fba3-4376-8123-91a38590e8f7'), 'Atom',
    'IsClicked entity=019df0a3-67f4-4ea3-93da-21ddcb811e2b');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('75716e38-6622-4fcd-b03d-807b7906a12f'), guid('43b6aee3-4eaa-428c-a7ef-68d2d0ed814a'), 'Action',
    'StartMiniGame gamename=PuzzleBlocks');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('a789db4b-6903-42bb-a83f-b1bcc4497e24'), guid('f68a3031-5eb8-4926-b33e-7fd79bcafc28'), 'Atom',
    'ConditionMiniGameFinished minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('558caab3-8383-489d-ad90-87b01dccf208'), guid('7b0f31d6-1624-4d49-a2b1-6a38a415b13d'), 'Action',
    'SetVisible entity=2cea7d8b-8f16-47f2-932b-c9058ce5797f');
