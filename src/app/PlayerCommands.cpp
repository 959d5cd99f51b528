/*
 * Creates, selects and deletes players for a play-through script, and checks the player list, the
 * mouse cursor and the secondary panel's last hint. Parse cuts nicknames out of the raw line
 * rather than out of words, because they may hold blanks. Run answers the panel and cursor checks
 * first, so these work without a player manager; the rest needs one. The gear check is the one
 * that keeps state between calls.
 */
#include "app/PlayerCommands.h"

#include "gameplay/BaseUseCursor.h"
#include "managers/ChangePlayerManager.h"
#include "managers/CursorManager.h"
#include "views/BasePlayScreenView.h"
#include "views/CorvaneSecondaryInventoryView.h"

#include <sstream>

namespace App {

namespace {

// The number of the listed player of that nickname; -1 when none.
int PlayerNumber(const ChangePlayerManager& players, const std::string& nickname) {
    const Util::Dictionary<int, Util::String> profiles = players.GetProfiles();
    for (int i = 0; i < profiles.Size(); i++) {
        if (profiles.ValueAtIndex(i) == nickname.c_str()) {
            return profiles.KeyAtIndex(i);
        }
    }
    return -1;
}

// Joins the nicknames with commas and no blanks, as in "Ann,Bob"; an empty list gives "none".
std::string ListedPlayers(const ChangePlayerManager& players) {
    const Util::Dictionary<int, Util::String> profiles = players.GetProfiles();
    std::string names;
    for (int i = 0; i < profiles.Size(); i++) {
        names += (names.empty() ? "" : ",") + std::string(profiles.ValueAtIndex(i).AsCharPtr());
    }
    return names.empty() ? "none" : names;
}

// The gear angle the last "expect cursor gears" saw.
float playerCommandsLastGearAngle = 0.0f;

// Each call that reaches the gear stores its angle, so asking changes the next answer: two checks
// with no turn between them give "still" the second time. The very first check compares with 0.
std::string GearState() {
    const CursorManager* cursors = CursorManager::Instance();
    const Ptr<Element> cursor = cursors != nullptr ? cursors->GetCurrentCursor() : Ptr<Element>();
    // The gear is sought below the cursor's first child, so the type and the children are tested
    // before that child is touched.
    if (!cursor.IsValid() || !cursor->IsA(BaseUseCursor::RTTI) || cursor->GetChildren().IsEmpty()) {
        return "no use cursor";
    }
    const Ptr<Element> gear = cursor->GetChildren()[0]->FindChild("gear_1");
    if (!gear.IsValid()) {
        return "no gear";
    }
    const float angle = gear->GetAngle();
    const bool turned = angle != playerCommandsLastGearAngle;
    playerCommandsLastGearAngle = angle;
    return turned ? "turning" : "still";
}

} // namespace

bool PlayerCommands::Parse(const std::string& command, const std::string& rest, std::string& what,
                           std::string& value) {
    std::istringstream words(rest);
    std::string first;
    std::string key;
    std::string extra;
    words >> first >> key >> value >> extra;
    if (command == "expect") {
        if (first == "player" || first == "players") {
            // Nicknames may hold spaces: the rest of the line.
            what = "expect " + first;
            // For "player Ann Lee" the text after position 7 is "Ann Lee". This counts on rest
            // starting with its first word and holding one blank after it.
            value = rest.substr(first.size() + 1);
            return rest.size() > first.size() + 1;
        }
        if (first == "secondary") {
            what = "expect secondary";
            return key == "hint" && !value.empty() && extra.empty();
        }
        if (first != "cursor" || key.empty()) {
            return false;
        }
        if (key == "gears") {
            what = "expect gears";
            return (value == "turning" || value == "still") && extra.empty();
        }
        what = "expect cursor";
        // "expect cursor NAME" has a single word after "cursor", which the stream put into key; a
        // second word makes the line unreadable.
        const bool oneName = value.empty();
        value = key;
        return oneName;
    }
    if (command != "player" || first.empty() || key.empty()) {
        return false;
    }
    what = first;
    if (first == "delete") {
        // "delete NAME deleted|refused": the answer is the last word.
        const size_t end = rest.find_last_of(' ');
        value = rest.substr(end + 1);
        // "delete Ann Lee deleted" has its last blank at 14, so the name is the 7 characters from
        // position 7, "Ann Lee".
        what = "delete " + rest.substr(first.size() + 1, end - first.size() - 1);
        // With the name or the answer left out, the last blank is the one right after "delete",
        // and the line is refused.
        return end > first.size() && (value == "deleted" || value == "refused");
    }
    value = rest.substr(first.size() + 1);
    return first == "create" || first == "select";
}

std::string PlayerCommands::Run(const std::string& what, const std::string& value) {
    if (what == "expect secondary") {
        const BasePlayScreenView* screen = BasePlayScreenView::Instance();
        const Ptr<CorvaneSecondaryInventoryView> panel =
            screen != nullptr ? screen->FindPanel("Secondary").Cast<CorvaneSecondaryInventoryView>() : nullptr;
        if (!panel.IsValid()) {
            return "no secondary panel";
        }
        const Util::Guid& spot = panel->GetLastHintedSpot();
        // A spot that is not valid means no hint has a target yet, written as "none".
        const std::string found = spot.IsValid() ? spot.AsString().AsCharPtr() : "none";
        return found == value ? std::string() : found;
    }
    if (what == "expect gears") {
        const std::string found = GearState();
        return found == value ? std::string() : found;
    }
    if (what == "expect cursor") {
        const CursorManager* cursors = CursorManager::Instance();
        const std::string found = cursors != nullptr ? cursors->GetCursorName().AsCharPtr() : "no cursor manager";
        return found == value ? std::string() : found;
    }
    ChangePlayerManager* players = ChangePlayerManager::Instance();
    if (players == nullptr) {
        return "no player manager";
    }
    if (what == "expect player") {
        const std::string found = players->GetCurrentNickname().AsCharPtr();
        return found == value ? std::string() : found;
    }
    if (what == "expect players") {
        const std::string found = ListedPlayers(*players);
        return found == value ? std::string() : found;
    }
    if (what == "create") {
        const int number = players->GetFreeProfileIndex();
        if (number == -1) {
            return "no free number";
        }
        return players->CreateProfile(number, value.c_str()) ? std::string() : "refused";
    }
    // What is left is select or delete; 7 is the length of "delete ".
    const std::string nickname = what == "select" ? value : what.substr(7);
    const int number = PlayerNumber(*players, nickname);
    if (number == -1) {
        return "no player " + nickname;
    }
    if (what == "select") {
        players->SelectProfile(number);
        // The selection is judged by the nickname that is current afterwards, not by an answer of
        // SelectProfile.
        return players->GetCurrentNickname() == value.c_str() ? std::string() : "still the old player";
    }
    // A refused deletion can be the expected result, so the answer is compared instead of being
    // taken as a failure.
    const std::string found = players->DeleteProfile(number) ? "deleted" : "refused";
    return found == value ? std::string() : found;
}

} // namespace App
