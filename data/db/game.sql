-- The shipped game database: levels and their instances. A new game copies it
-- into the player's world database. Built into export/db/game.db4.

-- The demo's levels, in the order they are played after the main menu.
CREATE TABLE "_Instance_Levels" (
    Id TEXT PRIMARY KEY ON CONFLICT REPLACE,
    _Layers TEXT
);
INSERT INTO "_Instance_Levels" VALUES ('menu_final', '');
INSERT INTO "_Instance_Levels" VALUES ('hall', 'base;night');
INSERT INTO "_Instance_Levels" VALUES ('study', '');
INSERT INTO "_Instance_Levels" VALUES ('study_desk', '');
INSERT INTO "_Instance_Levels" VALUES ('garden', '');
INSERT INTO "_Instance_Levels" VALUES ('credits', '');

-- Backgrounds; the z of a translation is the render priority.
CREATE TABLE "_Instance_Background" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DGraphics TEXT,
    W2DVisible INTEGER
);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e01'), 'hall', 'base', 'hall_background', 'hall_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'levels/hall/background', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e02'), 'hall', 'night', 'hall_night_sky', 'hall_night_sky',
    translation(0, 0, 1), float4(1024, 300, 0, 0), 'levels/hall/night_sky', 1);
