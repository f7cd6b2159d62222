#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldList.h"
#include "engine/object/Object.h"

namespace KR {

// One pair of a table file, as read (before line breaks are converted).
struct LocalizerTemp {
    std::string m_tag;
    std::string m_text;
};

// Texts by key for what the framework shows (the message box's button captions), read once from the
// built-in table "Text/Eng/Menu": a tag file whose outermost block holds one line per entry, key first,
// text as its first argument ("\n" in a text is a line break). One instance for the whole run.
class theLocalizer : public engine::Component {
  public:
    static constexpr const char* kMenuTable = "Text/Eng/Menu";

    // Not set by any operation.
    inline static bool Loaded = false;

    std::vector<LocalizerTemp> m_tempList;
    std::map<std::string, std::string> m_dTags;
    std::unordered_map<std::string, std::string> m_hTags;
    bool m_build = false;

    static theLocalizer* I();
    // Makes sure the instance exists (on its own object, kept across scene changes).
    static void Initialize();

    // Reads one table file into the table, or into m_tempList; true when at least one line was read.
    bool Add(const std::string& sFileName, bool toTempList);
    void AddText(const std::string& sTag, const std::string& sText);
    // The text, or the empty text for a key that is not in the table in use.
    std::string GetText(const std::string& sTag) const;

    // Which of the two tables is in use (the dictionary by default).
    static bool UseDictionary() { return m_bUseDictionary; }
    static void SetUseDictionary(bool on) { m_bUseDictionary = on; }

    void Awake() override;

    static void Fields(engine::FieldList<theLocalizer>& f) { f.Add("m_build", &theLocalizer::m_build); }

  private:
    inline static bool m_bUseDictionary = true;
};

}  // namespace KR
