-- The search lists of the study and the garden: each a "hiddenbyname" game
-- over its level's hidden objects, listed under the names their
-- "NameInMiniGame" texts give (data/texts/lists.texts).

-- The study: the inkwell, the globe, and the thimble and the coin in the
-- cupboard's box (a coin there that took no click looked like a find).
-- The study's other thing, the lens, is an ordinary item that a running list
-- hides until it is won; the list starts with the study ("study_list_start",
-- see static.d/65_lists.sql).
UPDATE "_Instance_MiniGame" SET GameType = 'hiddenbyname', _Layers = '',
    Items = '20873863-5908-46ad-b4fd-f2b71a2addee;aed9c748-adec-46a8-9e49-fefd5e2cdc62;58e96821-ce23-49e7-96e5-2788e57ea21a;1b97484f-a5f4-4b0d-872b-3e812ddf0f8e',
    ItemsState = ''
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c16-0a2b3c4d5e02');
UPDATE "_Instance_HOItem" SET NameInMiniGame = '9aafaf2f-d197-4ef6-8595-a8a6298e34ac'
    WHERE Guid = guid('20873863-5908-46ad-b4fd-f2b71a2addee');
UPDATE "_Instance_HOItem" SET NameInMiniGame = '8b6fcb16-ae6e-4d3d-b695-f67cee300865'
    WHERE Guid = guid('aed9c748-adec-46a8-9e49-fefd5e2cdc62');
UPDATE "_Instance_HOItem" SET NameInMiniGame = 'da5de58e-9c84-48b7-b25c-6d32a0b672af'
    WHERE Guid = guid('58e96821-ce23-49e7-96e5-2788e57ea21a');
UPDATE "_Instance_HOItem" SET NameInMiniGame = '5f4624e4-a03e-4f2e-9204-1de7f9725a21'
    WHERE Guid = guid('1b97484f-a5f4-4b0d-872b-3e812ddf0f8e');
INSERT INTO "_Instance_Trigger" VALUES (
    guid('309d0ea1-95d6-46b8-8cb1-5a0bb1fa079f'), 'study_list_start', 'study', '', '', '', 0, 0,
    guid('7631c202-2d42-4f31-a7f8-b7773532eded'), guid('d60a0b99-ed7d-486a-a1b8-3c2f515c58b2'),
    guid('018057b4-8ddf-4f3a-9bda-7b39577a2770'), guid('6b1798ad-bc6f-4298-b8fd-9b7bd55c850c'));

-- The garden: the trowel, the bird and the glove on its lawn. The garden has
-- no ordinary items to hide, so its list starts when the garden starts.
INSERT INTO "_Instance_MiniGame" VALUES (
    guid('8117f5b1-b21c-4fde-9ad1-3246e9a27cfc'), 'garden', '', 'garden_search', 'garden_search',
    'hiddenbyname', 'notstarted', 'garden', '', '',
    '85f18ba8-1bb3-4329-a1c2-335759f36a7b;9525f408-fc2f-4716-8807-9ee053cc5be3;488d3f88-4d77-49f3-a002-fee94e3c45c8', '');
UPDATE "_Instance_HOItem" SET NameInMiniGame = '2f4f52ea-e40a-4b52-b708-dfb92df85750'
    WHERE Guid = guid('85f18ba8-1bb3-4329-a1c2-335759f36a7b');
UPDATE "_Instance_HOItem" SET NameInMiniGame = 'd383fff6-f5b9-48f7-bfca-974cbd9407a7'
    WHERE Guid = guid('9525f408-fc2f-4716-8807-9ee053cc5be3');
UPDATE "_Instance_HOItem" SET NameInMiniGame = 'c65d2f9d-bfb9-44fa-b033-22b82927018a'
    WHERE Guid = guid('488d3f88-4d77-49f3-a002-fee94e3c45c8');
INSERT INTO "_Instance_Trigger" VALUES (
    guid('45b0c4a9-7f0c-4261-88fc-4f36c35ea35c'), 'garden_list_start', 'garden', '', '', '', 0, 0,
    guid('4ca67310-606e-4842-ac40-c794745db2e8'), guid('64f6ef5b-ca18-4c1f-b313-f86052706dd1'),
    guid('4efae4a1-8089-42c4-ad5b-749985e90da6'), guid('f7d16233-0f4e-40fd-9ae4-f8e76800c1c8'));
