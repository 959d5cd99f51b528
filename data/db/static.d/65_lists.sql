-- The hall's and the study's search lists start when their levels start, as
-- the garden's does: their start triggers ("hall_list_start",
-- "study_list_start" in the game database) wait for the level's start
-- instead of being started by name. While a list runs, its level's ordinary
-- items are hidden; they come back when the list is won or skipped.
UPDATE "_Scripts_Conditions" SET ConditionType = 'Atom', ConditionContent = 'LevelStarted levelname=hall'
    WHERE ConditionBlockGUID = guid('ec0b1005-0000-4000-8000-000000000002')
      AND ConditionGUID = guid('ec000005-0000-4000-8000-000000000002');
UPDATE "_Scripts_Conditions" SET ConditionType = 'Atom', ConditionContent = 'LevelStarted levelname=study'
    WHERE ConditionBlockGUID = guid('7631c202-2d42-4f31-a7f8-b7773532eded')
      AND ConditionGUID = guid('d60a0b99-ed7d-486a-a1b8-3c2f515c58b2');
