#include "processor/UserPresetStore.h"

#include "platform/FileReplacement.h"
#include "processor/StateFormat.h"
#include "processor/XmlParsing.h"

#include <algorithm>

namespace ambient
{
    namespace
    {
        // The legal form of one typed path component. Beyond JUCE's character rules, a component
        // made only of dots and spaces is no name at all: as a folder it would climb out of the
        // preset folder ("..") or stay in it ("."), as a file it would be hidden or nameless.
        juce::String cleanComponent (const juce::String& typed)
        {
            auto cleaned = juce::File::createLegalFileName (typed).trim();

            if (cleaned.containsOnly (". "))
                return {};

            return cleaned;
        }

        // The child of folder named exactly component. juce::File::getChildFile would read a
        // leading "~" as the home folder and ".." as the parent; pasting the component behind the
        // folder's full path keeps it literal.
        juce::File literalChild (const juce::File& folder, const juce::String& component)
        {
            return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + component);
        }

        // Natural order, then plain byte order where the natural comparison sees no difference
        // ("User" and "user"), so the comparison is a strict weak ordering std::sort can rely on.
        int compareTexts (const juce::String& a, const juce::String& b)
        {
            if (const auto natural = a.compareNatural (b); natural != 0)
                return natural;

            return a.compare (b);
        }

        // How many links in a row the search resolves before it gives a link up: the most Linux
        // itself follows.
        constexpr int maxLinksInARow = 40;

        // Where a folder of the search really is: a link resolved against the folder that really
        // holds it, as the file system resolves it, not against the path the search spelled out
        // through the links before it.
        juce::File resolvedFolder (const juce::File& realParent, const juce::String& name)
        {
            auto folder = literalChild (realParent, name);

            for (int links = 0; links < maxLinksInARow && folder.isSymbolicLink(); ++links)
                folder = folder.getLinkedTarget();

            return folder;
        }

        // Whether a folder is one the search is in already, or holds one (the preset folder and
        // everything above it among them), so that entering it would bring the search round
        // again: it would list the same presets once more under another category, and two such
        // links would multiply the search at every level.
        bool leadsBackUp (const juce::File& folder, const std::vector<juce::File>& searched)
        {
            return std::any_of (searched.begin(), searched.end(), [&folder] (const juce::File& f)
                                { return f == folder || f.isAChildOf (folder); });
        }

        // The preset files of a folder and of the folders below it. JUCE's recursive search is
        // not used: it follows every link without bound, and its "noCycles" mode compares a
        // link's target with the paths walked so far as spelled, through the links, so a link
        // that climbs up by a relative path can still bring it round again. Here searched holds
        // where each folder from the preset folder down to this one really is.
        void addPresetFiles (const juce::File& current, std::vector<juce::File>& searched, juce::Array<juce::File>& found)
        {
            found.addArray (current.findChildFiles (juce::File::findFiles, false,
                                                    juce::String ("*") + UserPresetStore::fileExtension,
                                                    juce::File::FollowSymlinks::noCycles));

            const auto depth = static_cast<int> (searched.size()) - 1;

            if (depth >= UserPresetStore::maxFolderDepth)
                return;

            for (const auto& subFolder : current.findChildFiles (juce::File::findDirectories, false, "*",
                                                                 juce::File::FollowSymlinks::noCycles))
            {
                const auto resolved = resolvedFolder (searched.back(), subFolder.getFileName());

                if (leadsBackUp (resolved, searched))
                    continue;

                searched.push_back (resolved);
                addPresetFiles (subFolder, searched, found);
                searched.pop_back();
            }
        }

        juce::Array<juce::File> findPresetFiles (const juce::File& presetFolder)
        {
            juce::Array<juce::File> found;
            std::vector<juce::File> searched{ presetFolder };
            addPresetFiles (presetFolder, searched, found);
            return found;
        }

        // Writes text as UTF-8 and forces it to the disk (the stream's flush is an fsync), so the
        // rename that follows never publishes a file still half in the cache. The size is checked
        // afterwards because JUCE's stream reports a short write (a full disk) as success.
        juce::Result writeWholeFile (const juce::File& file, const juce::String& text)
        {
            const auto expectedSize = static_cast<juce::int64> (text.getNumBytesAsUTF8());

            {
                juce::FileOutputStream out (file);

                if (!out.openedOk())
                    return out.getStatus().failed() ? out.getStatus()
                                                    : juce::Result::fail ("Cannot create " + file.getFullPathName());

                out.writeText (text, false, false, nullptr);
                out.flush();

                if (out.getStatus().failed())
                    return out.getStatus();
            }

            if (file.getSize() != expectedSize)
                return juce::Result::fail ("Writing " + file.getFullPathName() + " stopped short (disk full?)");

            return juce::Result::ok();
        }
    }

    UserPresetStore::UserPresetStore (juce::File presetFolder) :
        folder (std::move (presetFolder))
    {
    }

    juce::String UserPresetStore::presetNameOf (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        const auto start = path.lastIndexOfChar (juce::File::getSeparatorChar()) + 1;
        const auto dot = path.lastIndexOfChar ('.');

        return dot > start ? path.substring (start, dot) : path.substring (start);
    }

    std::vector<UserPreset> UserPresetStore::getPresets() const
    {
        std::vector<UserPreset> presets;

        if (!folder.isDirectory())
            return presets;

        const auto folderPath = folder.getFullPathName();

        for (const auto& file : findPresetFiles (folder))
        {
            const auto parent = file.getParentDirectory();
            const auto category = parent.getFullPathName().equalsIgnoreCase (folderPath)
                                      ? juce::String (rootCategory)
                                      : parent.getFileName();

            presets.push_back ({ presetNameOf (file), category, file });
        }

        std::sort (presets.begin(), presets.end(), [] (const UserPreset& a, const UserPreset& b)
                   {
            if (a.category != b.category)
                return compareTexts (a.category, b.category) < 0;

            if (const auto byName = compareTexts (a.name, b.name); byName != 0)
                return byName < 0;

            return a.file.getFullPathName() < b.file.getFullPathName(); });

        return presets;
    }

    juce::File UserPresetStore::getTargetFile (const juce::String& name, const juce::String& category) const
    {
        const auto fileName = cleanComponent (name);

        if (fileName.isEmpty() || folder.getFullPathName().isEmpty())
            return {};

        const auto categoryFolderName = category == rootCategory ? juce::String() : cleanComponent (category);
        const auto targetFolder = categoryFolderName.isEmpty() ? folder : literalChild (folder, categoryFolderName);
        const auto target = literalChild (targetFolder, fileName + fileExtension);

        // Checked on the final path: whatever the cleaning missed, nothing lands outside.
        const auto parent = target.getParentDirectory();

        if (parent != folder && parent.getParentDirectory() != folder)
            return {};

        return target;
    }

    juce::String UserPresetStore::toFileText (const juce::ValueTree& presetTree)
    {
        if (const auto xml = presetTree.createXml())
            return xml->toString (juce::XmlElement::TextFormat()); // declaration, CR LF, wrap at 60

        return {};
    }

    UserPresetSaveResult UserPresetStore::save (const juce::String& name,
                                                const juce::String& category,
                                                const juce::ValueTree& presetTree) const
    {
        // Without a Documents folder there is no preset folder either (getTargetFile then has
        // no file for any name), and the name is not to blame.
        if (folder.getFullPathName().isEmpty())
            return { juce::Result::fail ("There is no Documents folder to save the preset into"), {} };

        const auto target = getTargetFile (name, category);

        if (target == juce::File())
            return { juce::Result::fail ("The preset needs a name that a file name can hold"), {} };

        const auto text = toFileText (presetTree);

        if (text.isEmpty())
            return { juce::Result::fail ("The preset has no settings to save"), target };

        const auto targetFolder = target.getParentDirectory();

        if (const auto created = targetFolder.createDirectory(); created.failed())
            return { created, target };

        // The temporary name does not end in the preset extension, so a leftover from a crash
        // never shows up in the listing.
        const auto temporary = targetFolder.getNonexistentChildFile ("." + target.getFileName(), ".part", false);

        if (const auto written = writeWholeFile (temporary, text); written.failed())
        {
            temporary.deleteFile();
            return { written, target };
        }

        if (!platform::replaceFileAtomically (temporary, target))
        {
            temporary.deleteFile();
            return { juce::Result::fail ("Cannot replace " + target.getFullPathName()), target };
        }

        return { juce::Result::ok(), target };
    }

    juce::ValueTree UserPresetStore::readPresetFile (const juce::File& file)
    {
        if (const auto xml = parseXmlFile (file))
        {
            auto tree = juce::ValueTree::fromXml (*xml);
            state_format::readNumbersFromText (tree);
            return tree;
        }

        return {};
    }
}
