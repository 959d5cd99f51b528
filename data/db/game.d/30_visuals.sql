-- The scenes' visual entities: the garden's fountain, sparkle and plaque
-- label, the study's cat and its dimming quad over the cupboard; and the
-- triggers that move the garden to its left border, play the sparkle, make
-- the cat wave and show or hide the quad.

-- Particle effects: "PTC" names the effect (its file name counts), "Repeat"
-- loops it.
CREATE TABLE "_Instance_Particle" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    W2DVisible INTEGER,
    PTC TEXT,
    Repeat INTEGER,
    EmitterPositionMode INTEGER
);
INSERT INTO "_Instance_Particle" VALUES (
    guid('821dcb69-9320-4184-a0cc-940ffd869409'), 'garden', '', 'garden_fountain', 'fountain',
    translation(300, 470, 130), 1, 'fountain', 1, 0);
INSERT INTO "_Instance_Particle" VALUES (
    guid('ad89b50a-93fe-43e6-ae61-9e6a7fa48368'), 'garden', '', 'garden_sparkle', 'sparkle',
    translation(300, 430, 140), 0, 'sparkle', 0, 0);

-- Videos playing on the scene: one file each, in a folder named after it.
CREATE TABLE "_Instance_Video" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DVisible INTEGER,
    VideoFiles TEXT
);

-- Characters: named clips ("VideoNames", "VideoFiles" and "VideoTiming" in the
-- same order, separated by ";"), all playing into the texture named after
-- the character's "Name".
CREATE TABLE "_Instance_Character" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DVisible INTEGER,
    W2DEnabled INTEGER,
    VideoNames TEXT,
    VideoFiles TEXT,
    VideoTiming TEXT,
    DefaultVideo TEXT,
    DefaultColor BLOB
);
INSERT INTO "_Instance_Character" VALUES (
    guid('55014f12-98be-4a99-8632-5d981128e7bc'), 'study', '', 'study_cat', 'cat',
    translation(760, 520, 200), float4(128, 128, 0, 0), 1, 1,
    'idle;wave', 'cat_idle/cat_idle.ogv;cat_wave/cat_wave.ogv', '0;3.5', 'idle', float4(1, 1, 1, 1));

-- Solid-colour quads: "Colour" as "R.G.B.A" (0 to 255), opaque black without.
CREATE TABLE "_Instance_Quad" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DVisible INTEGER,
    W2DEnabled INTEGER,
    Colour TEXT,
    BaseOpacity INTEGER
);
INSERT INTO "_Instance_Quad" VALUES (
    guid('348385e4-b486-47a4-8f11-00934ef556d7'), 'study', '', 'study_cupboard_dim', 'cupboard_dim',
    translation(210, 210, 310), float4(220, 340, 0, 0), 0, 0, '0.0.0.255', 128);

-- Text labels: the text of "TextGuid" in "Colour" with "Font".
CREATE TABLE "_Instance_Label" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DVisible INTEGER,
    TextGuid BLOB,
    Colour TEXT,
    Font TEXT,
    W2DItemRotation REAL,
    BaseOpacity INTEGER
);
INSERT INTO "_Instance_Label" VALUES (
    guid('9eb89142-3c41-4826-896d-d9be4ba5d243'), 'garden', '', 'garden_plaque_label', 'plaque_label',
    translation(392, 584, 960), float4(240, 32, 0, 0), 1, guid('6edbb832-b85a-4539-a463-cdde9fe0de90'),
    '0.0.0.255', 'Gabriola20', 0, 255);

-- The fountain and its sparkle stand on the garden's lawn and scroll with it,
-- and so does the statue's label, under the statue (game.d/20_hints.sql); at
-- the middle of the scroll it stands above the doormat.
UPDATE "_Instance_Container"
    SET Entities = Entities || '821dcb69-9320-4184-a0cc-940ffd869409;ad89b50a-93fe-43e6-ae61-9e6a7fa48368;'
            || '9eb89142-3c41-4826-896d-d9be4ba5d243;',
        EntityStateVisible = EntityStateVisible || '1;0;1;',
        EntityStateEnabled = EntityStateEnabled || '1;1;1;'
    WHERE Guid = guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62');

INSERT INTO "_Instance_Trigger" VALUES (
    guid('a1a3d431-710a-41a1-bae5-2d4a875c6b6e'), 'garden_leftborder', 'garden', '', '', '', 0, 0,
    guid('c3444eed-07f9-45ae-8767-8f23adc7d705'), guid('ab12846f-97c1-4c86-96ff-6baeec3a99eb'),
    guid('49698288-9e3c-45b2-82be-16710f0ca331'), guid('63d6cf3e-152d-4cbb-afc2-362339ea1697'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('abc90df3-0f06-469a-b1bd-18a4373084df'), 'garden_sparkle', 'garden', '', '', '', 0, 0,
    guid('56a51795-07d6-44a2-9c74-e497df04148f'), guid('c068619d-2988-4c71-b458-feee2aa1cf62'),
    guid('bab7f9e4-d8fe-4216-91d1-1ecbb42d08d5'), guid('f5c69f8a-9846-4d80-b22f-63a97fdb1421'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('ae49fe5a-05e6-42a4-9644-2629ef75ea9f'), 'study_cat_wave', 'study', '', '', '', 1, 0,
    guid('93d416e5-2dae-447c-9f8e-e443e5c02975'), guid('7b901c64-b18a-4ea2-a3c4-98fd01af7dac'),
    guid('b0129766-7223-4dfc-a958-c58641e5a2dc'), guid('07de45cf-f8d1-49cc-ba5a-7d7ecca84cc5'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('acd4c531-270b-4e32-9ba3-f4f4bd187288'), 'study_dim_show', 'study', '', '', '', 1, 0,
    guid('146a5610-542b-463a-acd3-374ee865d58f'), guid('5256989a-b057-4a20-8dba-1e323d0d0c63'),
    guid('9d0a8870-fe4a-4a3b-a2d7-bdf74d3cad21'), guid('8cf4965d-695e-44f5-83dd-5dd62ed99f46'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('bbff98ce-fac6-4c5b-9307-fb85628ce928'), 'study_dim_hide', 'study', '', '', '', 1, 0,
    guid('a5e5ee4b-4484-4800-b1f1-2ecdfbd511fd'), guid('f992fb2c-f0eb-4e02-8241-d5ae360a4030'),
    guid('ce285869-ce20-405a-84d2-199a8bd8b4c1'), guid('c2eab9ba-5cd7-4be4-a459-6effe6d91b8b'));
