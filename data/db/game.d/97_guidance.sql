-- The demo's guidance: the tasks that always name the next step, the places
-- a hint goes to while something is left to do there (which keep a room's
-- reminder quiet meanwhile), the note the desk's
-- puzzle uncovers, the way back from the desk, and the garden gate that is
-- seen to open (scripts in static.d/97_guidance.sql).

-- The tasks after the hall's door: its chest and the way to the study, then
-- the study's search, its desk, the garden and its gate.
INSERT INTO "_Instance_Task" VALUES (
    guid('265a5806-00e5-47d9-9b26-7d4065851c2f'), 'open_the_chest', '2dfa8223-cb03-4913-964e-f58ffed0fd6a', '03a2ac24-83e1-49ea-8ce4-9bd6e5a03785', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('c781e9f8-b7ba-487f-b121-ff63d465a64e'), 'go_to_study', '99d0a6d4-488a-4469-8ac6-b1f9acc7aaf4', '202a3ec1-fb19-4b33-90a7-1710b1217973', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('bfbe6d0e-2f40-46ac-91a0-a6831a049539'), 'search_the_study', '9eb2b82c-251c-4b0b-a63e-a3e44909ea44', '8c45fc49-b59c-4699-94e6-b48a7a4e09d6', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('4624a34a-d8ec-4e28-8078-b42fbc74a015'), 'look_at_the_desk', '185c65b9-043d-4981-8808-e1f5591b38fa', 'a87db343-b4d1-4956-b064-25c421b0cf77', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('f886cbc9-89b8-4e95-b66e-4fca0b043ee2'), 'go_to_garden', 'f7c573ee-7964-43ea-9cfe-39eaa2fbf987', '364be49b-1399-4915-8b3b-41ca9baadb25', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('26a45efb-bf27-4227-bf5b-b54e49637bbe'), 'open_the_gate', '8bf0d4e4-d406-4628-8323-c4a02ffcc75c', '10f76b76-c5f4-43ca-b7c0-48262c5d55a5', '', 'notstarted');
INSERT INTO "_Instance_Trigger" VALUES (
    guid('ac42837f-98f3-4661-9250-6db2c50bab1c'), 'hall_ribbon_taken', 'hall', '', '', '', 0, 0,
    guid('c270ea02-8ce0-4bb5-ad02-435118bdf0ed'), guid('f7e8a471-d59b-4315-b239-325baa8b13a3'),
    guid('394c609d-9014-40e8-b7ee-e12a723cf69a'), guid('901bde60-48d3-4915-8095-9df2c45b3416'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('950e9cd0-ddc0-4e98-9cc6-23f609a33e18'), 'hall_task_chest_done', 'hall', '', '', '', 0, 0,
    guid('e1dbb593-e830-4cb2-b003-48fcad58d942'), guid('28921a9c-f0b1-4d48-8522-17ca578f3711'),
    guid('5299f9a1-6760-438a-a01c-713abf569391'), guid('e5344a23-8d02-49e9-9c91-ba1213a83922'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('ee9e0c7b-c36c-4218-9e23-31034d8296a6'), 'study_task_arrive', 'study', '', '', '', 0, 0,
    guid('de66be8f-1820-4912-b665-14113e520165'), guid('31645904-7455-4d5c-b069-bac841392b6d'),
    guid('77afecb0-83c0-4ce7-80a0-0b5d5f3d4bab'), guid('123b7f5c-ed27-4975-9c8c-ece9900de07b'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('6809408d-820b-45b4-b237-544a6808b5f2'), 'study_task_search_done', 'study', '', '', '', 0, 0,
    guid('0385a344-c443-458d-b496-52189f965fc3'), guid('7fbaa9c3-c91d-4d2c-8d47-581ce5a0aab9'),
    guid('41250081-1fef-46b2-9925-cf96e1a803c8'), guid('e68a4825-7ed1-47e2-9b33-2e927a33eb31'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('fb518a40-3eca-4f7f-85bb-12d6d1fc9f96'), 'study_task_desk_done', 'study', '', '', '', 0, 0,
    guid('1117de29-d441-4f0d-9415-e581533f9eb6'), guid('7616d954-3f76-4855-abb9-32ebdc15beee'),
    guid('72ecb8c3-b43e-43b9-8b63-0bde390ad098'), guid('6d5a2b18-2766-4828-bdb1-ad45be28a90d'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('2ef71153-7f8d-46d5-96a0-23d89929f42a'), 'study_desk_task_done', 'study_desk', '', '', '', 0, 0,
    guid('1117de29-d441-4f0d-9415-e581533f9eb6'), guid('7616d954-3f76-4855-abb9-32ebdc15beee'),
    guid('72ecb8c3-b43e-43b9-8b63-0bde390ad098'), guid('6d5a2b18-2766-4828-bdb1-ad45be28a90d'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('67075150-26e7-4235-b879-a9ba43a41d4e'), 'garden_task_arrive', 'garden', '', '', '', 0, 0,
    guid('27abd43f-b3a2-4fca-bee4-ee466262a2fb'), guid('f469215d-8330-4666-8582-eddcd96a7cb4'),
    guid('f9556c9c-d5fb-4f78-bfd6-984e9ae71489'), guid('225fd870-56cf-47c0-8111-b08608c329ce'));

-- Where the hall's hints go: the quest panel sends one to the first enabled
-- hot spot that wants no item. These two take no click (no input size) and
-- only mark the key, until it is taken, and the chest, until its ribbon is.
-- A hint aims at a spot's input rectangle, so each is the point the hint
-- lands on: the middle of what it marks.
-- The window, answered by name only, was never placed: no hint goes there.
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg) VALUES (
    guid('ef106d52-01aa-458e-b307-f648a456ccd5'), 'hall', '', 'hall_key_spot', 'hall_key_spot',
    translation(152, 666, 5), float4(0, 0, 0, 0), '', 1, 1, NULL, '', '');
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg) VALUES (
    guid('cfb2d7ea-0fb0-45b5-a053-5faa455813c5'), 'hall', '', 'hall_chest_spot', 'hall_chest_spot',
    translation(690, 631, 5), float4(0, 0, 0, 0), '', 1, 1, NULL, '', '');
UPDATE "_Instance_HotSpot" SET Transform = translation(0, 0, 0)
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e03');

-- Where the study's hints go once its list is won, and what keeps the
-- reminder from sending the player to another room: the desk's close-up
-- waits (its puzzle, then the lens's handle it uncovers), and its way in is
-- a zoom spot, neither an item nor a hot spot, which the reminder does not
-- count. This spot marks the desk until the handle is taken (the trigger
-- "study_desk_emptied"); it takes no click (no input size) and lands the
-- hint on the desk's front.
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg) VALUES (
    guid('73d38bca-bc7a-4e0e-9131-20859f85c0fb'), 'study', '', 'study_desk_spot', 'study_desk_spot',
    translation(720, 475, 5), float4(0, 0, 0, 0), '', 1, 1, NULL, '', '');
INSERT INTO "_Instance_Trigger" VALUES (
    guid('96ec08db-9062-4a66-9eeb-b00038f68074'), 'study_desk_emptied', 'study', '', '', '', 0, 0,
    guid('7bcc15df-de06-4f10-83b8-6f56b137de76'), guid('441702bc-fef3-4a97-bb5b-41678d8fb25a'),
    guid('ec8bee5c-aec5-4fee-bf4c-3ba9f9a9bf7e'), guid('3c4c1a04-b78f-4d2d-acf5-879f888300e1'));

-- The note the solved puzzle uncovers reads at a click: it was drawn as a
-- letter and took none.
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg, W2DInputSize, MessageOnClick) VALUES (
    guid('38bf9348-dc55-432f-81d2-4fb5d23cc93e'), 'study_desk', '', 'puzzle_note_spot', 'puzzle_note_spot',
    translation(620, 560, 26), float4(128, 64, 0, 0), '', 0, 0, NULL, '', '', float4(128, 64, 0, 0),
    '3292bcd6-133d-4162-b4ed-6da31bea2d40');

INSERT INTO "_Instance_Trigger" VALUES (
    guid('f3c0dda2-825f-4c2d-8b8e-e66b8345e278'), 'study_desk_note_readable', 'study_desk', '', '', '', 0, 0,
    guid('a789db4b-6903-42bb-a83f-b1bcc4497e24'), guid('f68a3031-5eb8-4926-b33e-7fd79bcafc28'),
    guid('b0303eac-8358-419e-b0e3-1a533a278558'), guid('afd3eb79-2e7a-4a99-9273-f5cf7aa410a5'));

-- The way back from the desk says where it leads, over its band along the
-- top edge (the close-up's picture draws the band and its arrows).
INSERT INTO "_Instance_Label" VALUES (
    guid('3b8dd0ef-1685-4637-8ec0-6605096ee74e'), 'study_desk', '', 'desk_back_label', 'desk_back_label',
    translation(312, 14, 30), float4(400, 32, 0, 0), 1, guid('e852cfa5-2143-4038-946a-89bbcd60520c'),
    '248.232.176.255', 'Gabriola25', 0, 255);

-- The garden gate standing open: hidden until the lock opens, then over the
-- locked gate the lawn's picture draws (under the gate's hot spot, which
-- keeps the clicks); it scrolls with the lawn.
INSERT INTO "_Instance_Movable" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, W2DMovableStartPosition, W2DMovableEndPosition, PositionStart) VALUES (
    guid('f939776c-a6cc-451c-8427-73c652abdbdf'), 'garden', '', 'garden_gate_open', 'garden_gate_open', translation(1108, 260, 105),
    float4(160, 300, 0, 0), 'garden/gate_open', 0, 0, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'),
    float4(1108, 260, 0, 0), float4(1108, 260, 0, 0), 1);
UPDATE "_Instance_Container" SET Entities = Entities || 'f939776c-a6cc-451c-8427-73c652abdbdf;',
    EntityStateVisible = EntityStateVisible || '0;', EntityStateEnabled = EntityStateEnabled || '0;'
    WHERE Guid = guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62');
