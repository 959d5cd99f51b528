-- The static database: templates the levels' instances are made from.
-- Built into export/db/static.db4 by tools/databuilder (SQL functions there).

-- The categories of game objects, in creation order. Other parts of the game
-- open the instance tables by these fixed names.
CREATE TABLE "_Categories" (
    CategoryName TEXT,
    IsVirtualCategory INTEGER,
    IsSpecialCategory INTEGER,
    CategoryTemplateTable TEXT,
    CategoryInstanceTable TEXT
);
INSERT INTO "_Categories" VALUES ('Background', 0, 0, '', '_Instance_Background');
INSERT INTO "_Categories" VALUES ('HOItem', 0, 0, '', '_Instance_HOItem');
INSERT INTO "_Categories" VALUES ('Item', 0, 0, '', '_Instance_Item');
INSERT INTO "_Categories" VALUES ('HotSpot', 0, 0, '', '_Instance_HotSpot');
INSERT INTO "_Categories" VALUES ('Picto', 0, 0, '', '_Instance_Picto');
INSERT INTO "_Categories" VALUES ('MiniGame', 0, 0, '', '_Instance_MiniGame');
INSERT INTO "_Categories" VALUES ('Tree', 0, 0, '', '_Instance_Tree');

-- The scripts: a block is every row with the same block guid; rows name one
-- another by their own guids. Statement kinds: "Action" (statements between
-- ";"), "Condition" (root condition guid;condition block guid), "If"
-- (condition statement;then[;else]) and any other word for a block (statement
-- guids between ";"). Condition kinds: "Atom" (a condition statement), "Or",
-- "Not" and any other word for an And (condition guids between ";").
CREATE TABLE "_Scripts_Statements" (
    StatementBlockGUID BLOB,
    StatementGUID BLOB,
    StatementType TEXT,
    StatementContent TEXT
);
CREATE TABLE "_Scripts_Conditions" (
    ConditionBlockGUID BLOB,
    ConditionGUID BLOB,
    ConditionType TEXT,
    ConditionContent TEXT
);

-- Each level's first trigger: a condition block holding one empty "And"
-- (always true) and a statement block holding one empty block statement.
-- The last digit of every guid is the level: 1 menu_final, 2 hall, 3 study,
-- 4 study_desk, 5 garden, 6 credits.
-- menu_final
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000001'), guid('c0000000-0000-4000-8000-000000000001'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000001'), guid('50000000-0000-4000-8000-000000000001'), 'Block', '');
-- hall
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000002'), guid('c0000000-0000-4000-8000-000000000002'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'), 'Block', '');
-- study
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000003'), guid('c0000000-0000-4000-8000-000000000003'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000003'), guid('50000000-0000-4000-8000-000000000003'), 'Block', '');
-- study_desk
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000004'), guid('c0000000-0000-4000-8000-000000000004'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000004'), guid('50000000-0000-4000-8000-000000000004'), 'Block', '');
-- garden
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000005'), guid('c0000000-0000-4000-8000-000000000005'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000005'), guid('50000000-0000-4000-8000-000000000005'), 'Block', '');
-- credits
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0b10c00-0000-4000-8000-000000000006'), guid('c0000000-0000-4000-8000-000000000006'), 'And', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5b10c000-0000-4000-8000-000000000006'), guid('50000000-0000-4000-8000-000000000006'), 'Block', '');

-- The hall's event triggers (see "_Instance_Trigger" in the game database).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ec0b1002-0000-4000-8000-000000000002'), guid('ec000002-0000-4000-8000-000000000002'), 'Atom',
    'Counted counter=c0c00000-0000-4000-8000-000000000002');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ec0b1003-0000-4000-8000-000000000002'), guid('ec000003-0000-4000-8000-000000000002'), 'Atom',
    'KeyPressed key=AnyKey');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ec0b1004-0000-4000-8000-000000000002'), guid('ec000004-0000-4000-8000-000000000002'), 'Atom',
    'LevelStarted levelname=hall');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('e5b10002-0000-4000-8000-000000000002'), guid('e5000002-0000-4000-8000-000000000002'), 'Action',
    'ShowMessage id=7e000010-0000-4000-8000-000000000002 category=hint');
-- An empty "Or" is never true (static.d/65_lists.sql makes it the hall's start).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ec0b1005-0000-4000-8000-000000000002'), guid('ec000005-0000-4000-8000-000000000002'), 'Or', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('e5b10004-0000-4000-8000-000000000002'), guid('e5000004-0000-4000-8000-000000000002'), 'Action',
    'StartMiniGame gamename=hall_list');

-- The triggers that play the script actions through ("hall_actions",
-- "study_actions", "garden_actions" in the game database).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ac0b1000-0000-4000-8000-000000000002'), guid('ac000000-0000-4000-8000-000000000002'), 'Atom',
    'IsClicked entity=6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e03');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('a5b10000-0000-4000-8000-000000000002'), guid('a5000000-0000-4000-8000-000000000002'), 'Action',
    'Wait time=2.5; ShowMessage id=7e000010-0000-4000-8000-000000000002 category=hint; '
    || 'GiveItem entity=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03; '
    || 'IncreaseCounter counter=c0c00001-0000-4000-8000-000000000002; '
    || 'AddTask task=7a5c0001-0000-4000-8000-000000000002; '
    || 'CompleteTask task=7a5c0001-0000-4000-8000-000000000002; SwitchScreen target=study');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ac0b1000-0000-4000-8000-000000000003'), guid('ac000000-0000-4000-8000-000000000003'), 'Atom',
    'LevelStarted levelname=study');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('a5b10000-0000-4000-8000-000000000003'), guid('a5000000-0000-4000-8000-000000000003'), 'Action',
    'StartMusic sound=theme_manor; PreLoadScreen target=garden');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ac0b1000-0000-4000-8000-000000000005'), guid('ac000000-0000-4000-8000-000000000005'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('a5b10000-0000-4000-8000-000000000005'), guid('a5000000-0000-4000-8000-000000000005'), 'Action',
    'Wait time=1; SetMenu; SwitchScreen target=credits');

-- The game's language: the last row counts.
CREATE TABLE "_System_Variables" (
    VariableValue TEXT
);
INSERT INTO "_System_Variables" VALUES ('en');
