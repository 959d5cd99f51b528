-- The game's end: opening the garden gate's lock finishes the game and shows
-- the credits ("garden_actions": SetMenu, then the switch to "credits"). The
-- condition is the lock's state, not its announcement, so a save taken between
-- the two still ends the game on the next entry.
UPDATE "_Instance_Trigger" SET ConditionBlock = guid('cebd9c36-3fe0-402a-a288-b5812e63f5c3'),
    ConditionRef = guid('3a4ec3d0-b4aa-4214-abdc-e85c58a0db31')
    WHERE Name = 'garden_actions';
