-- The demo's guidance: whatever the player has done, the task panel names
-- what comes next, and a hint goes where something is left to do (see
-- game.d/97_guidance.sql for the triggers and the places).

-- hall_ribbon_taken: the ribbon taken, the chest leaves the hints.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c270ea02-8ce0-4bb5-ad02-435118bdf0ed'), guid('f7e8a471-d59b-4315-b239-325baa8b13a3'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('394c609d-9014-40e8-b7ee-e12a723cf69a'), guid('901bde60-48d3-4915-8095-9df2c45b3416'), 'Action',
    'SetEnable entity=cfb2d7ea-0fb0-45b5-a053-5faa455813c5 state=no');
-- study_desk_emptied: the lens's handle taken (a part still, or made one
-- with the glass), the desk leaves the hints and the study may be done.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('7bcc15df-de06-4f10-83b8-6f56b137de76'), guid('441702bc-fef3-4a97-bb5b-41678d8fb25a'), 'Or',
    'f8122322-a61d-4b9f-ac36-18959a40bde5;9195963f-0f3b-4328-b247-0354a2901877');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('7bcc15df-de06-4f10-83b8-6f56b137de76'), guid('f8122322-a61d-4b9f-ac36-18959a40bde5'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('7bcc15df-de06-4f10-83b8-6f56b137de76'), guid('9195963f-0f3b-4328-b247-0354a2901877'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e07');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('ec8bee5c-aec5-4fee-bf4c-3ba9f9a9bf7e'), guid('3c4c1a04-b78f-4d2d-acf5-879f888300e1'), 'Action',
    'SetEnable entity=73d38bca-bc7a-4e0e-9131-20859f85c0fb state=no');
-- hall_task_chest_done: the ribbon taken once the chest is a task (the door open), in
-- either order.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('e1dbb593-e830-4cb2-b003-48fcad58d942'), guid('28921a9c-f0b1-4d48-8522-17ca578f3711'), 'And',
    '21be2832-76e7-4021-b21c-b3cf9b947e67;7f361e27-a446-4773-8ba4-ae1cf4cfbc73');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('e1dbb593-e830-4cb2-b003-48fcad58d942'), guid('21be2832-76e7-4021-b21c-b3cf9b947e67'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('e1dbb593-e830-4cb2-b003-48fcad58d942'), guid('7f361e27-a446-4773-8ba4-ae1cf4cfbc73'), 'Atom',
    'TriggerCompleted triggerguid=146da09b-8c3b-40be-b5a4-fa966781cbf1');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5299f9a1-6760-438a-a01c-713abf569391'), guid('e5344a23-8d02-49e9-9c91-ba1213a83922'), 'Action',
    'CompleteTask task=265a5806-00e5-47d9-9b26-7d4065851c2f');
-- study_task_arrive: in the study, its search is next.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('de66be8f-1820-4912-b665-14113e520165'), guid('31645904-7455-4d5c-b069-bac841392b6d'), 'Atom',
    'LevelStarted levelname=study');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('77afecb0-83c0-4ce7-80a0-0b5d5f3d4bab'), guid('123b7f5c-ed27-4975-9c8c-ece9900de07b'), 'Action',
    'CompleteTask task=c781e9f8-b7ba-487f-b121-ff63d465a64e; AddTask task=bfbe6d0e-2f40-46ac-91a0-a6831a049539');
-- study_task_search_done: the study's list won, the desk is next.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0385a344-c443-458d-b496-52189f965fc3'), guid('7fbaa9c3-c91d-4d2c-8d47-581ce5a0aab9'), 'And',
    '02216388-c8bc-4315-834f-158e59bd6b84;50bd8eda-d904-4e11-847d-8e69adbfd374');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0385a344-c443-458d-b496-52189f965fc3'), guid('02216388-c8bc-4315-834f-158e59bd6b84'), 'Atom',
    'ConditionMiniGameFinished minigame=study_search');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0385a344-c443-458d-b496-52189f965fc3'), guid('50bd8eda-d904-4e11-847d-8e69adbfd374'), 'Atom',
    'TriggerCompleted triggerguid=ee9e0c7b-c36c-4218-9e23-31034d8296a6');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('41250081-1fef-46b2-9925-cf96e1a803c8'), guid('e68a4825-7ed1-47e2-9b33-2e927a33eb31'), 'Action',
    'CompleteTask task=bfbe6d0e-2f40-46ac-91a0-a6831a049539; AddTask task=4624a34a-d8ec-4e28-8078-b42fbc74a015');
-- study_task_desk_done, study_desk_task_done: the desk's puzzle solved (in whichever
-- order it and the list were won), the garden is next.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('1117de29-d441-4f0d-9415-e581533f9eb6'), guid('7616d954-3f76-4855-abb9-32ebdc15beee'), 'And',
    'c157d900-aac4-40af-a5c2-292018307ec2;9442485e-95c0-43fb-b85f-a4f47638b438');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('1117de29-d441-4f0d-9415-e581533f9eb6'), guid('c157d900-aac4-40af-a5c2-292018307ec2'), 'Atom',
    'ConditionMiniGameFinished minigame=PuzzleBlocks');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('1117de29-d441-4f0d-9415-e581533f9eb6'), guid('9442485e-95c0-43fb-b85f-a4f47638b438'), 'Atom',
    'TriggerCompleted triggerguid=6809408d-820b-45b4-b237-544a6808b5f2');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('72ecb8c3-b43e-43b9-8b63-0bde390ad098'), guid('6d5a2b18-2766-4828-bdb1-ad45be28a90d'), 'Action',
    'CompleteTask task=4624a34a-d8ec-4e28-8078-b42fbc74a015; AddTask task=f886cbc9-89b8-4e95-b66e-4fca0b043ee2');
-- garden_task_arrive: in the garden, its gate is the last task.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('27abd43f-b3a2-4fca-bee4-ee466262a2fb'), guid('f469215d-8330-4666-8582-eddcd96a7cb4'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('f9556c9c-d5fb-4f78-bfd6-984e9ae71489'), guid('225fd870-56cf-47c0-8111-b08608c329ce'), 'Action',
    'CompleteTask task=f886cbc9-89b8-4e95-b66e-4fca0b043ee2; AddTask task=26a45efb-bf27-4227-bf5b-b54e49637bbe');

-- The door once open names the chest and the study as the next tasks; the
-- key once taken leaves the hints.
UPDATE "_Scripts_Statements" SET StatementContent =
    'CompleteTask task=c2e4ed47-21ef-4d2c-8378-36420f34991f; AddTask task=265a5806-00e5-47d9-9b26-7d4065851c2f; AddTask task=c781e9f8-b7ba-487f-b121-ff63d465a64e'
    WHERE StatementBlockGUID = guid('5bf814bf-b586-4af9-9ba7-fe4a3738e6ab');
UPDATE "_Scripts_Statements" SET StatementContent = StatementContent || '; SetEnable entity=ef106d52-01aa-458e-b307-f648a456ccd5 state=no'
    WHERE StatementBlockGUID = guid('d611ea72-125a-404d-af4f-ee82264361bc');
-- The lock tells its goal as it shows; once open, the gate is seen open for
-- a moment before the credits.
UPDATE "_Scripts_Statements" SET StatementContent = StatementContent
    || '; ShowMessage id=a31f0bb3-7acd-4ba9-8f7f-07170a93b5af category=hint'
    WHERE StatementBlockGUID = guid('0d9272e5-4790-4767-b9bb-15e4bc0f3f9a');
UPDATE "_Scripts_Statements" SET StatementContent = StatementContent
    || '; SetMovableState movableguid=f939776c-a6cc-451c-8427-73c652abdbdf state=yes; CompleteTask task=26a45efb-bf27-4227-bf5b-b54e49637bbe'
    WHERE StatementBlockGUID = guid('79e3aabe-5c4d-466d-a095-c364ce2b4836');
UPDATE "_Scripts_Statements" SET StatementContent = 'Wait time=3; SetMenu; SwitchScreen target=credits'
    WHERE StatementBlockGUID = guid('a5b10000-0000-4000-8000-000000000005');
-- study_desk_note_readable: the solved puzzle's note can be read (a sequence
-- of its own: a sequence hands its first target to every action in it).
INSERT INTO "_Scripts_Statements" VALUES (
    guid('b0303eac-8358-419e-b0e3-1a533a278558'), guid('afd3eb79-2e7a-4a99-9273-f5cf7aa410a5'), 'Action',
    'SetEnable entity=38bf9348-dc55-432f-81d2-4fb5d23cc93e state=yes');
