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
