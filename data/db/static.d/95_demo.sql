-- The scripts of the demo's greeting and close-up remark (see game.d/95_demo.sql).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('12badf40-8c92-461b-9743-2058ff2f88cc'), guid('69bf2cfd-3465-41f0-8d6c-f33c5bec1c4f'), 'Atom',
    'LevelStarted levelname=study');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('8bbac910-7270-46f3-bc8c-1a56f0aa6295'), guid('a6aafe5c-60cb-4a78-8b47-a60ab62467ed'), 'Action',
    'ShowMessage id=2c3883ae-37c1-49c6-901e-65987ba0d815 category=hero');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('9d1bba68-cff5-4092-8674-0dafdb1e2bda'), guid('67fd96e3-3722-4726-b1ae-a89357a5030c'), 'Atom',
    'LevelStarted levelname=study_desk');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('284f545e-de12-4bbe-9703-a1b9f4dd7c8c'), guid('8c9fe0ba-8953-4c63-85b3-164b1170d511'), 'Action',
    'ShowMessage id=226af02c-07a6-4de1-a90e-e0d3ff7a3bfd category=closeup');

-- garden_lock_fed: the search list won, the gate fed with the ribbon, the lock
-- neither running nor opened.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('dd74c4c2-993e-4140-807e-85c23dc4a5e9'), 'And',
    'db54710c-6ca4-4b71-9c19-d5709c7a8aaf;e07ff6fd-a5d0-40b0-bdf6-170d52f74fa0;d27511f2-ecc8-40c9-9271-391c9d46bb22;78a2033d-0efb-4e6e-9be5-6c078b878a32');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('db54710c-6ca4-4b71-9c19-d5709c7a8aaf'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_search');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('e07ff6fd-a5d0-40b0-bdf6-170d52f74fa0'), 'Atom',
    'ConditionHotSpotFeeded entity=96628d5c-f335-45a2-9e2e-451f3109d07a');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('d27511f2-ecc8-40c9-9271-391c9d46bb22'), 'Not',
    '2be895f8-57a6-4022-b832-6dbd3776186e');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('2be895f8-57a6-4022-b832-6dbd3776186e'), 'Atom',
    'ConditionMiniGameStarted minigame=garden_lock');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('78a2033d-0efb-4e6e-9be5-6c078b878a32'), 'Not',
    '7d61fb2d-5591-4b95-9588-9148439c751b');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('3a6ca0eb-113c-4fef-89db-b360e00d7c49'), guid('7d61fb2d-5591-4b95-9588-9148439c751b'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_lock');
