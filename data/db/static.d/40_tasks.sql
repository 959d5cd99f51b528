-- Buttons inside the play scene (a mini-game's "Skip" button).
INSERT INTO "_Categories" VALUES ('Button', 0, 0, '', '_Instance_Button');

-- The hall's tasks (triggers "hall_task_key", "hall_task_key_done" and
-- "hall_task_door_done" in the game database).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('f559cbf1-7e6d-4442-bb0b-504004430a61'), guid('135be4dc-63ae-4fb5-a812-061639188eee'), 'Atom',
    'LevelStarted levelname=hall');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('0fdc671c-dcbd-46c2-bc96-0768469a09bb'), guid('6343c483-df03-4a57-af9f-585ff910faa5'), 'Action',
    'AddTask task=07b42d76-024d-4bfc-a1c1-246a55c0cf58');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ea577c10-dc38-484c-8b49-0d61a4d6e9e4'), guid('9bad59d9-e240-42a8-a13e-c72571a9260e'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('d611ea72-125a-404d-af4f-ee82264361bc'), guid('47a8a107-a31e-44dd-b3cd-a0336f0b769c'), 'Action',
    'CompleteTask task=07b42d76-024d-4bfc-a1c1-246a55c0cf58; AddTask task=c2e4ed47-21ef-4d2c-8378-36420f34991f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('4b580c41-5c61-448e-b559-c87d08988a57'), guid('1d539f03-09e1-4ead-930f-d0706b59e5d7'), 'Atom',
    'ConditionHotSpotFeeded entity=6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e01');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5bf814bf-b586-4af9-9ba7-fe4a3738e6ab'), guid('2f3b220b-8c96-4e94-a0e2-37a803032253'), 'Action',
    'CompleteTask task=c2e4ed47-21ef-4d2c-8378-36420f34991f');
