/*
 * Pins down the byte layout of a saved state chunk (a 4-byte magic, a little-endian text length,
 * single-line XML and a closing zero byte) and the rules for reading one back. Tests inspect the
 * bytes saved from a moved processor, round-trip a chunk into another instance, feed malformed
 * chunks that must leave state and history untouched, and edit accepted chunks through XmlElement
 * to check the defaults. The restore posts a follow-up that resets the undo history to one
 * snapshot and sends a change message. The tests pump messages to let it run and show it does
 * nothing once its processor is gone.
 */
#include "processor/StateTestSupport.h"

using namespace aurelle_test;

namespace
{
    // Assembles the bytes least significant first, so the result does not depend on the machine's
    // byte order; the block must hold at least offset + 4 bytes.
    juce::uint32 readLittleEndian32 (const juce::MemoryBlock& block, size_t offset)
    {
        const auto* b = static_cast<const juce::uint8*> (block.getData()) + offset;
        return static_cast<juce::uint32> (b[0]) | (static_cast<juce::uint32> (b[1]) << 8) | (static_cast<juce::uint32> (b[2]) << 16) | (static_cast<juce::uint32> (b[3]) << 24);
    }

    // Uses the length stored in the header, so the read stops where the header says even when more
    // bytes follow.
    juce::String chunkText (const juce::MemoryBlock& block)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                       static_cast<int> (readLittleEndian32 (block, 4)));
    }

    // Saved chunks open with this declaration, then one space and the root.
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

class StateChunk : public StateFixture
{
protected:
    // A state far from the defaults in every part the chunk carries.
    void moveEverything()
    {
        // Moves parameters, a Vary depth, the Vary rate, the random amount and the preset name, so
        // each root attribute and each child the chunk carries differs from its default.
        set ("size", 77.0f);
        set ("freeze", 1.0f);
        set ("type", 4.0f);
        set ("highcut", 5000.0f);
        set ("output", -6.0f);
        processor.getVary().setDepth (processor.getVary().indexOf ("size"), 0.25f);
        processor.getVary().setRateIndex (7);
        processor.setRandomAmount (0.8f);
        processor.setCurrentPresetName ("Night Room");
    }

    // The chunk of a moved processor, as XML text to edit.
    juce::String movedStateText()
    {
        // A separate instance keeps the fixture's processor unchanged; only size, type, highcut,
        // the size depth and the random amount move, which are what the later checks read.
        canyon_bloom::CanyonBloomProcessor source;
        for (const auto& [id, v] : { std::pair{ "size", 77.0f }, { "type", 4.0f }, { "highcut", 5000.0f } })
        {
            auto* p = source.getValueTreeState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }
        source.getVary().setDepth (source.getVary().indexOf ("size"), 0.25f);
        source.setRandomAmount (0.8f);
        return chunkText (saveState (source));
    }
};

TEST_F (StateChunk, isMagicLengthSingleLineXmlAndAZeroByte)
{
    moveEverything();
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // Nine bytes are the header plus the terminator, so a larger block holds at least one byte of
    // text and the reads below stay in bounds.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length counts the text only: the total size minus 8 header bytes and 1 zero byte.
    EXPECT_EQ (readLittleEndian32 (block, 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = chunkText (block);
    EXPECT_TRUE (text.startsWith (declaration + " <PARAMS ")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith ("</PARAMS>"));
    // After the declaration's gap no element is followed by a space before the next, so the XML
    // carries no whitespace between tags.
    EXPECT_FALSE (text.fromFirstOccurrenceOf ("?> ", false, false).contains ("> <"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // Checked by position, so the writer must keep the root attributes in this order.
    EXPECT_EQ (xml->getAttributeName (0), "randomAmount");
    EXPECT_EQ (xml->getAttributeName (1), "preset");
    EXPECT_EQ (xml->getAttributeName (2), "presetName");
    // Setting a preset name leaves the program index at 0.
    EXPECT_EQ (xml->getIntAttribute ("preset", -1), 0);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Night Room");
    // The amount was set as a float, so the expected value is 0.8f widened to double, not 0.8.
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("randomAmount"), static_cast<double> (0.8f));

    const auto tree = juce::ValueTree::fromXml (*xml);
    const auto count = tree.getNumChildren();
    // 15 PARAM children, one per parameter, with EXTRA and VARY as the last two.
    ASSERT_EQ (count, 15 + 2);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE (tree.getChild (i).hasType ("PARAM"));
    EXPECT_TRUE (tree.getChild (count - 2).hasType ("EXTRA"));
    // EXTRA is written empty: no properties and no children.
    EXPECT_EQ (tree.getChild (count - 2).getNumProperties() + tree.getChild (count - 2).getNumChildren(), 0);
    EXPECT_TRUE (tree.getChild (count - 1).hasType ("VARY"));
    // VARY keeps a depth under each parameter id and the rate index under vt_rate.
    EXPECT_DOUBLE_EQ (static_cast<double> (tree.getChild (count - 1)["size"]), static_cast<double> (0.25f));
    EXPECT_EQ (static_cast<int> (tree.getChild (count - 1)["vt_rate"]), 7);
    EXPECT_EQ (static_cast<double> (tree.getChildWithProperty ("id", "highcut")["value"]), 5000.0);
}

TEST_F (StateChunk, roundTripRestoresEveryPartIntoAnotherInstance)
{
    moveEverything();
    // Program 4 sets its own values and the name Velvet Hall; the size set after it differs from
    // the program, so the chunk must carry both the index and the later value.
    processor.setCurrentProgram (4);
    set ("size", 77.0f); // a drag after the program: the chunk carries both
    const auto block = saveState (processor);

    canyon_bloom::CanyonBloomProcessor other;
    restoreState (other, block);

    EXPECT_EQ (other.getCurrentProgram(), 4);
    EXPECT_EQ (other.getCurrentPresetName(), "Velvet Hall");
    EXPECT_FLOAT_EQ (other.getRandomAmount(), 0.8f);
    EXPECT_TRUE (ambient::BaseProcessor::isSameState (processor.createPresetTree(), other.createPresetTree()));
    for (auto* p : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        // Compared exactly: a round trip must give back each normalised value unchanged.
        EXPECT_EQ (p->getValue(), other.getValueTreeState().getParameter (ranged->getParameterID())->getValue())
            << ranged->getParameterID();
    }
    // Saving the restored instance must give the same bytes, so nothing is lost or reordered.
    EXPECT_EQ (saveState (other), block);
}

TEST_F (StateChunk, restoringAProgramIndexDoesNotApplyTheProgram)
{
    // Starts from a default chunk: only the index and the name change, while every PARAM still
    // holds its default.
    auto text = chunkText (saveState (processor)).replace ("preset=\"0\"", "preset=\"4\"").replace ("presetName=\"Init\"", "presetName=\"Velvet Hall\"");
    restoreState (processor, makeChunk (text));

    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (processor.getCurrentPresetName(), "Velvet Hall");
    // The restore takes PARAM values from the chunk and only records the program; 40 is the
    // default size.
    EXPECT_FLOAT_EQ (value ("size"), 40.0f); // Velvet Hall would set 62
}

TEST_F (StateChunk, rejectedChunksChangeNothingAndPostNothing)
{
    moveEverything();
    // Lets the messages from the edits above run now, so they cannot change the history while the
    // cases are fed.
    pumpMessages();
    set ("size", 12.0f);
    // An explicit snapshot leaves the history longer than a follow-up would, so a chunk wrongly
    // taken would show as a shorter history.
    processor.pushHistory();
    const auto before = saveState (processor);
    const auto historySize = processor.getHistorySize();
    const auto valid = chunkText (before);

    const juce::String unclosed = declaration + " <PARAMS><PARAM id=\"size\" value=\"3\"/>";
    const juce::String missingTagName = declaration + " <PARAMS><PARAM id=\"size\" value=\"3\"/><></PARAMS>";
    const juce::String foreignRoot = declaration + " <STATE><PARAM id=\"size\" value=\"3\"/></STATE>";
    // 100000 nested roots that are never closed.
    const auto deep = juce::String::repeatedString ("<PARAMS>", 100000);

    // A fixed seed makes the garbage the same in every run.
    juce::Random garbageSource (42);
    juce::MemoryBlock garbage (200);
    garbageSource.fillBitsRandomly (garbage.getData(), garbage.getSize());
    juce::MemoryBlock notUtf8 ("VC2!\x1a\0\0\0<PARAMS presetName=\"\xff\xfe\x80\"/>", 8 + 26 + 1);
    juce::MemoryBlock eightBytes = makeChunk (valid);
    // Only the magic and the length remain: no text and no terminator.
    eightBytes.setSize (8);

    const struct
    {
        const char* name;
        juce::MemoryBlock chunk;
    } cases[] = {
        { "empty", {} },
        { "eight bytes", eightBytes },
        { "wrong magic", makeChunk (valid, std::nullopt, "VC3!") },
        { "magic in another case", makeChunk (valid, std::nullopt, "vc2!") },
        { "length zero", makeChunk (valid, 0) },
        { "length negative", makeChunk (valid, -5) },
        { "garbage", garbage },
        { "unclosed root", makeChunk (unclosed) },
        { "a tag without a name", makeChunk (missingTagName) },
        { "root is not PARAMS", makeChunk (foreignRoot) },
        { "nested far too deep", makeChunk (deep) },
        { "text that is no xml", makeChunk ("hello") },
        { "text that is not UTF-8", notUtf8 },
        { "an attribute given twice", makeChunk (declaration + " <PARAMS><PARAM id=\"size\" value=\"3\" value=\"4\"/></PARAMS>") },
        { "a processing instruction inside the root", makeChunk (declaration + " <PARAMS><?x?>text</PARAMS>") },
    };

    for (const auto& c : cases)
    {
        // Calls setStateInformation directly, so each chunk reaches the processor exactly as
        // built.
        processor.setStateInformation (c.chunk.getData(), static_cast<int> (c.chunk.getSize()));
        // Pumps a few times so that any follow-up a wrongly accepted chunk posted would run and
        // show in the history size.
        pumpMessages (5);
        // Byte equality with the state from before covers the parameters, Vary, the random amount
        // and the preset name at once.
        EXPECT_EQ (saveState (processor), before) << c.name;
        EXPECT_EQ (processor.getHistorySize(), historySize) << c.name;
    }
}

TEST_F (StateChunk, acceptedChunksFollowTheRestoreRules)
{
    const auto moved = movedStateText();
    // Parses moved, applies one edit and writes single-line text, so each case differs from moved
    // only by that edit.
    const auto edited = [&] (std::function<void (juce::XmlElement&)> edit)
    {
        auto xml = juce::parseXML (moved);
        edit (*xml);
        return makeChunk (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    };
    // Removes the first child of that tag whose id matches, or the first of that tag when id is
    // null, and returns at once, so the loop never goes on over a removed element.
    const auto removeChild = [] (juce::XmlElement& xml, const char* type, const char* id)
    {
        for (auto* child : xml.getChildIterator())
            if (child->hasTagName (type) && (id == nullptr || child->getStringAttribute ("id") == id))
                return xml.removeChildElement (child, true);
    };
    // Sets the value on every child with that id, so each of several children sharing the id would
    // be changed.
    const auto setValue = [] (juce::XmlElement& xml, const char* id, const char* text)
    {
        for (auto* child : xml.getChildIterator())
            if (child->getStringAttribute ("id") == id)
                child->setAttribute ("value", text);
    };

    const auto movedValues = [this]
    {
        EXPECT_FLOAT_EQ (value ("size"), 77.0f);
        EXPECT_FLOAT_EQ (value ("type"), 4.0f);
        EXPECT_FLOAT_EQ (value ("highcut"), 5000.0f);
    };

    const struct
    {
        const char* name;
        juce::MemoryBlock chunk;
        std::function<void()> check;
    } cases[] = {
        { "as saved", makeChunk (moved), movedValues },
        { "root spelled params", makeChunk (moved.replace ("<PARAMS", "<params").replace ("</PARAMS>", "</params>")), movedValues },
        { "length beyond the bytes present", makeChunk (moved, moved.getNumBytesAsUTF8() + 1000), movedValues },
        { "garbage after the zero byte", [&]
          { auto b = makeChunk (moved); b.append ("<junk><junk>", 12); return b; }(),
          movedValues },
        { "a parameter without PARAM goes to its default", edited ([&] (auto& x)
                                                                   { removeChild (x, "PARAM", "size"); }),
          [this]
          { EXPECT_FLOAT_EQ (value ("size"), 40.0f); EXPECT_FLOAT_EQ (value ("highcut"), 5000.0f); } },
        { "an unknown id is ignored",
          edited ([] (auto& x)
                  { auto* c = x.createNewChildElement ("PARAM"); c->setAttribute ("id", "nonsense"); c->setAttribute ("value", 3); }),
          movedValues },
        { "missing preset and presetName give 0 and Init",
          edited ([] (auto& x)
                  { x.removeAttribute ("preset"); x.removeAttribute ("presetName"); }),
          [this]
          { EXPECT_EQ (processor.getCurrentProgram(), 0); EXPECT_EQ (processor.getCurrentPresetName(), "Init"); } },
        { "missing randomAmount gives 0.3", edited ([] (auto& x)
                                                    { x.removeAttribute ("randomAmount"); }),
          [this]
          { EXPECT_FLOAT_EQ (processor.getRandomAmount(), 0.3f); } },
        { "a stored randomAmount is kept unlimited", edited ([] (auto& x)
                                                             { x.setAttribute ("randomAmount", 1.5); }),
          [this]
          { EXPECT_FLOAT_EQ (processor.getRandomAmount(), 1.5f); } },
        { "missing VARY clears every depth and the rate", edited ([&] (auto& x)
                                                                  { removeChild (x, "VARY", nullptr); }),
          [this]
          { EXPECT_EQ (processor.getVary().getActiveCount(), 0); EXPECT_EQ (processor.getVary().getRateIndex(), 13); } },
        { "missing EXTRA is accepted", edited ([&] (auto& x)
                                               { removeChild (x, "EXTRA", nullptr); }),
          movedValues },
        { "a value that is not a number goes to the default", edited ([&] (auto& x)
                                                                      { setValue (x, "highcut", "loud"); }),
          [this]
          { EXPECT_EQ (parameter ("highcut").getValue(), parameter ("highcut").getDefaultValue()); } },
        { "a NaN value goes to the default", edited ([&] (auto& x)
                                                     { setValue (x, "highcut", "nan"); }),
          [this]
          { EXPECT_EQ (parameter ("highcut").getValue(), parameter ("highcut").getDefaultValue()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Values that differ from moved's are set first, so each check can tell a restored value
        // from one left over.
        set ("size", 10.0f);
        set ("highcut", 15000.0f);
        // No case's chunk gives mix a depth, so every accepted restore, with or without VARY, must
        // reset it to 0: Vary depths are replaced, not merged.
        processor.getVary().setDepth (processor.getVary().indexOf ("mix"), 0.4f);
        restoreState (processor, c.chunk);
        c.check();
        EXPECT_FLOAT_EQ (processor.getVary().getDepth (processor.getVary().indexOf ("mix")), 0.0f);
    }
}

TEST_F (StateChunk, followUpLeavesOneSnapshotOfTheRestoredStateAndAChangeMessage)
{
    set ("size", 60.0f);
    processor.setCurrentProgram (2);
    // Three edits leave more than one history entry.
    processor.setCurrentProgram (3);
    ASSERT_GT (processor.getHistorySize(), 1);

    ChangeCounter changes (processor);
    const auto moved = movedStateText();
    restoreState (processor, makeChunk (moved));
    // The follow-up is posted, not run inside the restore, so the history keeps its entries until
    // messages are pumped.
    EXPECT_GT (processor.getHistorySize(), 1); // until the follow-up has run
    pumpMessages();

    EXPECT_EQ (processor.getHistorySize(), 1);
    EXPECT_EQ (processor.getHistoryIndex(), 0);
    EXPECT_FALSE (processor.canUndo());
    EXPECT_FALSE (processor.canRedo());
    EXPECT_GE (changes.count, 1);
    // With nothing to undo, undo leaves the restored size of 77 in place.
    processor.undo();
    EXPECT_FLOAT_EQ (value ("size"), 77.0f);
}

TEST (StateChunkFollowUp, doesNothingOnceTheProcessorIsGone)
{
    canyon_bloom::CanyonBloomProcessor survivor;
    pumpMessages();
    const auto survivorHistory = survivor.getHistorySize();

    {
        auto restored = std::make_unique<canyon_bloom::CanyonBloomProcessor>();
        // The restore queues a follow-up for this instance, which is destroyed before the
        // follow-up runs.
        restoreState (*restored, saveState (survivor));
    } // destroyed with its follow-up still queued

    pumpMessages();
    // The queued follow-up must not touch another instance's history.
    EXPECT_EQ (survivor.getHistorySize(), survivorHistory);
}

TEST_F (StateChunk, presetNamesWithMarkupAndNonAsciiCharactersSurviveTheRoundTrip)
{
    // Users name presets as they like; the chunk escapes what XML needs and must read it back.
    const juce::String names[] = {
        "Hall & \"Room\" <1>",
        juce::String (juce::CharPointer_UTF8 ("Kathedrale \xc3\xbc\xe2\x80\x94 d\xc3\xa9j\xc3\xa0 vu")),
        "Tab\tand 'quote'",
    };

    for (const auto& name : names)
    {
        // The names cover escaping of ampersand, quotes and angle brackets, multi-byte UTF-8, and
        // a tab and an apostrophe inside an attribute.
        processor.setCurrentPresetName (name);
        canyon_bloom::CanyonBloomProcessor other;
        // A new instance per name, so the check reads only the name that was restored.
        restoreState (other, saveState (processor));
        EXPECT_EQ (other.getCurrentPresetName(), name);
    }
}
