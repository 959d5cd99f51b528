-- The rooms beyond the hall: the categories of the ways between levels, the
-- things that open and the things that hold others. Containers come after the
-- categories of their contents, so that their contents exist when they apply
-- their own state to them.
INSERT INTO "_Categories" VALUES ('SwitchSpot', 0, 0, '', '_Instance_SwitchSpot');
INSERT INTO "_Categories" VALUES ('Movable', 0, 0, '', '_Instance_Movable');
INSERT INTO "_Categories" VALUES ('Container', 0, 0, '', '_Instance_Container');

-- The rooms' triggers (see "_Instance_Trigger" in game.d/10_rooms.sql).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('f010b09f-4c29-44b8-bb51-98790dd6c4cf'), guid('9eb813ef-105c-4227-b16b-a810b9cb716e'), 'Atom',
    'IsHotSpotFeeded entity=6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e01');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('d58e5933-6f3e-402e-aadd-74e1b0b283ba'), guid('d6e438ba-b472-4624-8385-327b3b4fa6fd'), 'Action',
    'SetEnable entity=f14d88a6-74bc-4d29-8896-06dfdd608a3e state=yes; SetVisible entity=f14d88a6-74bc-4d29-8896-06dfdd608a3e');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('9b9da4eb-a4d3-4cf3-b217-ce332e2e50f6'), guid('030e906b-9956-4e1c-be02-b213f1cfa639'), 'Atom', 'IsClicked entity=ed908274-0cea-4fb7-a67e-b045c75a6949');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('a9a33709-d4e4-4986-b427-c20fa42315fc'), guid('019e2548-0189-4ca4-b6fb-7311297234cc'), 'Action',
    'SetVisible entity=ad69aac1-6159-4495-8b72-70e97f0f3127; SetEnable entity=ad69aac1-6159-4495-8b72-70e97f0f3127 state=yes');
-- The garden is a room to walk in now: its ending (the menu and the credits)
-- runs only when started by name, an empty "Or" never being true.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('9b3ee354-88e7-4057-a51c-ef4df9bb2d6a'), guid('9b3ee354-88e7-4057-a51c-ef4df9bb2d6a'), 'Or', '');
