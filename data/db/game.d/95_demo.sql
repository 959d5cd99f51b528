-- The demo's finishing touches: the study greets the player with the hero's
-- line over its darkened character mask, and the desk's close-up opens with a
-- remark. Built after game.sql (see data/README.md).

-- The character mask: a black picture over the scene, hidden until a hero's
-- line fades it in (the message manager finds it by its name).
INSERT INTO "_Instance_Background" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible) VALUES (
    guid('2ca0f68b-c3d2-4209-bd46-367040791f76'), 'study', '', 'character_mask', 'character_mask',
    translation(0, 0, 50000), float4(1024, 667, 0, 0), 'study/character_mask', 0);
UPDATE "_Instance_Levels" SET Textures = Textures || ';mask' WHERE Id = 'study';

-- Once each: the greeting at the study's first start, the remark at the desk's.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a6ee8a0-3db9-40ff-b7ed-e5393919127c'), 'study_hero', 'study', '', '', '', 0, 0,
    guid('12badf40-8c92-461b-9743-2058ff2f88cc'), guid('69bf2cfd-3465-41f0-8d6c-f33c5bec1c4f'),
    guid('8bbac910-7270-46f3-bc8c-1a56f0aa6295'), guid('a6aafe5c-60cb-4a78-8b47-a60ab62467ed'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('1a929929-0b32-404e-89d2-ebd3a097d4d6'), 'study_desk_remark', 'study_desk', '', '', '', 0, 0,
    guid('9d1bba68-cff5-4092-8674-0dafdb1e2bda'), guid('67fd96e3-3722-4726-b1ae-a89357a5030c'),
    guid('284f545e-de12-4bbe-9703-a1b9f4dd7c8c'), guid('8c9fe0ba-8953-4c63-85b3-164b1170d511'));
