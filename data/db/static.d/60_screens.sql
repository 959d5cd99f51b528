-- The search lists' start triggers ("study_list_start", "garden_list_start"
-- in the game database).
-- An empty "Or" is never true (static.d/65_lists.sql makes it the study's start).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('7631c202-2d42-4f31-a7f8-b7773532eded'), guid('d60a0b99-ed7d-486a-a1b8-3c2f515c58b2'), 'Or', '');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('018057b4-8ddf-4f3a-9bda-7b39577a2770'), guid('6b1798ad-bc6f-4298-b8fd-9b7bd55c850c'), 'Action',
    'StartMiniGame gamename=study_search');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('4ca67310-606e-4842-ac40-c794745db2e8'), guid('64f6ef5b-ca18-4c1f-b313-f86052706dd1'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('4efae4a1-8089-42c4-ad5b-749985e90da6'), guid('f7d16233-0f4e-40fd-9ae4-f8e76800c1c8'), 'Action',
    'StartMiniGame gamename=garden_search');
