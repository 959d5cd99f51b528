-- The visual categories: particle effects (never picked), videos, characters
-- made of video clips, solid-colour quads and text labels; and the scripts of
-- the triggers that move, show and play them.
INSERT INTO "_Categories" VALUES ('Particle', 0, 0, '', '_Instance_Particle');
INSERT INTO "_Categories" VALUES ('Video', 0, 0, '', '_Instance_Video');
INSERT INTO "_Categories" VALUES ('Character', 0, 0, '', '_Instance_Character');
INSERT INTO "_Categories" VALUES ('Quad', 0, 0, '', '_Instance_Quad');
INSERT INTO "_Categories" VALUES ('Label', 0, 0, '', '_Instance_Label');

-- The garden opens at its left border.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c3444eed-07f9-45ae-8767-8f23adc7d705'), guid('ab12846f-97c1-4c86-96ff-6baeec3a99eb'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('49698288-9e3c-45b2-82be-16710f0ca331'), guid('63d6cf3e-152d-4cbb-afc2-362339ea1697'), 'Action',
    'MoveToAnchor moveto=leftborder');
-- The garden's sparkle plays once, when the garden's search list is won.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('56a51795-07d6-44a2-9c74-e497df04148f'), guid('c068619d-2988-4c71-b458-feee2aa1cf62'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_search');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('bab7f9e4-d8fe-4216-91d1-1ecbb42d08d5'), guid('f5c69f8a-9846-4d80-b22f-63a97fdb1421'), 'Action',
    'SetVisible entity=ad89b50a-93fe-43e6-ae61-9e6a7fa48368');
-- The study's cat waves when clicked and goes back to idling.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('93d416e5-2dae-447c-9f8e-e443e5c02975'), guid('7b901c64-b18a-4ea2-a3c4-98fd01af7dac'), 'Atom',
    'IsClicked entity=55014f12-98be-4a99-8632-5d981128e7bc');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('b0129766-7223-4dfc-a958-c58641e5a2dc'), guid('07de45cf-f8d1-49cc-ba5a-7d7ecca84cc5'), 'Action',
    'StartCharacterVideo character=55014f12-98be-4a99-8632-5d981128e7bc video=wave returntoidle=true');
-- The dimming quad over the study's cupboard, shown and hidden by name.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('146a5610-542b-463a-acd3-374ee865d58f'), guid('5256989a-b057-4a20-8dba-1e323d0d0c63'), 'Or', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('9d0a8870-fe4a-4a3b-a2d7-bdf74d3cad21'), guid('8cf4965d-695e-44f5-83dd-5dd62ed99f46'), 'Action',
    'SetVisible entity=348385e4-b486-47a4-8f11-00934ef556d7');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('a5e5ee4b-4484-4800-b1f1-2ecdfbd511fd'), guid('f992fb2c-f0eb-4e02-8241-d5ae360a4030'), 'Or', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('ce285869-ce20-405a-84d2-199a8bd8b4c1'), guid('c2eab9ba-5cd7-4be4-a459-6effe6d91b8b'), 'Action',
    'SetHidden entity=348385e4-b486-47a4-8f11-00934ef556d7');
