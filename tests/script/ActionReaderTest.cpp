/*
 * Checks the text form in which actions and conditions are saved, with one ActionReader class both
 * writing and reading it. Items are written in a fixed order, each closed by ";", and must be read
 * back by the matching calls in the same order. RoundTrip carries the tree tests: it writes a
 * tree, reads it into a copy and compares the text of the copy with the first. The remaining tests
 * cover single items, reading past the end and class names of the wrong kind.
 */
#include "script/ActionReader.h"

#include <gtest/gtest.h>

#include "game/Entity.h"
#include "script/ActionList.h"
#include "script/And.h"
#include "script/IfThenElseAction.h"
#include "script/Not.h"
#include "script/Or.h"
#include "script/ScriptTestClasses.h"
#include "script/SequenceAction.h"

namespace {

// Writes the tree, reads it back from the written text and writes that again.
template <class NODE>
Util::String RoundTrip(const Ptr<NODE>& node, Ptr<NODE> (ActionReader::*read)()) {
    Ptr<ActionReader> writer = ActionReader::Create();
    node->Write(writer);
    // A second reader starts at the first item, independent of the one that wrote the text.
    Ptr<ActionReader> reader = ActionReader::Create();
    reader->SetText(writer->GetText());
    const Ptr<NODE> copy = (reader.Get()->*read)();
    // A read that takes fewer items than the write produced would still return a node. In a nested
    // tree the leftovers would be taken for the next node, so the position must end at the item
    // count.
    EXPECT_EQ(reader->GetPosition(), reader->GetItems().Size()) << "every item read";
    Ptr<ActionReader> again = ActionReader::Create();
    copy->Write(again);
    // The trees are compared through their texts, so this covers the fields that Write puts out.
    EXPECT_EQ(again->GetText(), writer->GetText());
    return writer->GetText();
}

TEST(ActionReaderTest, ItemsAreWrittenWithTheirMarks) {
    Ptr<ActionReader> writer = ActionReader::Create();
    writer->WriteString("");
    writer->WriteString("two words");
    writer->WriteInt(-7);
    writer->WriteFloat(1.5f);
    writer->WriteBool(true);
    writer->WriteEntity(nullptr);
    // Strings and entities carry a "*" before the ";", which keeps an empty string visible as "*"
    // and writes a null entity as "none*". Numbers and bools have no mark, and floats get six
    // decimals.
    EXPECT_EQ(writer->GetText(), Util::String("*;two words*;-7;1.500000;true;none*;"));

    Ptr<ActionReader> reader = ActionReader::Create();
    reader->SetText(writer->GetText());
    EXPECT_EQ(reader->ReadString(), Util::String(""));
    EXPECT_EQ(reader->ReadString(), Util::String("two words"));
    EXPECT_EQ(reader->ReadInt(), -7);
    // 1.5 is exact in binary and in six decimals, so it can be compared without a tolerance.
    EXPECT_EQ(reader->ReadFloat(), 1.5f);
    EXPECT_TRUE(reader->ReadBool());
    EXPECT_FALSE(reader->ReadEntity().IsValid());
    // Past the last item: empty items, never a read outside the list.
    EXPECT_EQ(reader->ReadToken(), Util::String(""));
    EXPECT_EQ(reader->ReadString(), Util::String(""));
    EXPECT_EQ(reader->ReadInt(), 0);
}

TEST(ActionReaderTest, AnActionWithoutTargetWritesNone) {
    const Ptr<Actions::Action> action = Actions::CreateAction("TestInstant");
    EXPECT_EQ(RoundTrip(action, &ActionReader::ReadAction), Util::String("Actions::TestInstant;none*;0.000000;"));

    Ptr<ActionReader> reader = ActionReader::Create();
    // The third item is the duration, set here through the text alone.
    reader->SetText("Actions::TestInstant;none*;1.500000;");
    const Ptr<Actions::Action> timed = reader->ReadAction();
    EXPECT_EQ(timed->GetDuration(), 1.5);
    EXPECT_EQ(RoundTrip(timed, &ActionReader::ReadAction), Util::String("Actions::TestInstant;none*;1.500000;"));
}

TEST(ActionReaderTest, EveryCompositeNodeReadsBackItsTextForm) {
    Ptr<Actions::SequenceAction> sequence = Actions::SequenceAction::Create();
    sequence->AddAction(Actions::CreateAction("TestInstant"));
    Ptr<Actions::ActionList> list = Actions::ActionList::Create();
    // Unlike a nested sequence, a list stays one child, so the sequence ends up with three.
    list->SetActions({Actions::CreateAction("TestTwoFrame"), Actions::CreateAction("TestInstant")});
    sequence->AddAction(list);
    Ptr<Conditions::Or> either = Conditions::Or::Create();
    either->AddCondition(Conditions::CreateCondition("TestFixed"));
    Ptr<Conditions::Not> negation = Conditions::Not::Create();
    // The empty And inside the Not covers a composite without children.
    negation->SetCondition(Conditions::And::Create());
    either->AddCondition(negation);
    Ptr<Actions::IfThenElseAction> choice = Actions::IfThenElseAction::Create();
    choice->SetCondition(either);
    choice->SetThen(Actions::CreateAction("TestInstant"));
    choice->SetElse(Actions::CreateAction("TestTwoFrame"));
    sequence->AddAction(choice);
    sequence->Activate();

    // RoundTrip deduces one node type from both arguments, so the sequence is passed as the base
    // type that ReadAction returns.
    const Util::String text = RoundTrip(Ptr<Actions::Action>(sequence), &ActionReader::ReadAction);
    EXPECT_EQ(text.FindStringIndex("Actions::SequenceAction;none*;0.000000;3;0;-1;true;", 0), 0);
    RoundTrip(Ptr<Conditions::Condition>(either), &ActionReader::ReadCondition);

    // The last item is the stored result: it reads back as true without the condition being
    // evaluated.
    Ptr<ActionReader> reader = ActionReader::Create();
    reader->SetText("Conditions::TestFixed;none*;true;");
    EXPECT_TRUE(reader->ReadCondition()->GetResult());
}

TEST(ActionReaderTest, ClassNamesOfTheWrongKindAreFatal) {
    Ptr<ActionReader> reader = ActionReader::Create();
    reader->SetText("Conditions::And;none*;false;0;");
    EXPECT_EXIT(reader->ReadAction(), ::testing::ExitedWithCode(3),
                "ActionReader::ReadAction\\(\\): 'Conditions::And' is not an action class!");
    // The class is checked before the later items are read, so the error names the class and not
    // the bad bool "maybe".
    reader->SetText("Actions::TestInstant;none*;maybe;");
    EXPECT_EXIT(reader->ReadCondition(), ::testing::ExitedWithCode(3), "is not a condition class!");
}

} // namespace
