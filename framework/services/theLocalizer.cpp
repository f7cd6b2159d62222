/*
 * Reads tag files into a table of texts and answers lookups from it. Initialize creates the
 * component, whose Awake claims the single instance and loads the menu table; Add parses a file
 * and hands its lines to AddText, whose entries GetText finds. A static flag picks one of two maps
 * for both writing and reading, so texts added before a switch are not found after it.
 */
#include "framework/services/theLocalizer.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "framework/tagfile/TagFile.h"
#include "framework/tagfile/TagLine.h"

namespace KR {
namespace {

engine::Ref<theLocalizer>& Instance() {
    static engine::Ref<theLocalizer> instance;
    static bool hooked = false;
    // The listener is registered on the first access only; without this flag each call would add
    // another.
    if (!hooked) {
        hooked = true;
        // A new run starts with the dictionary table, as a new process would.
        engine::Engine::AddResetListener([] { theLocalizer::SetUseDictionary(true); });
    }
    return instance;
}

// Replaces a backslash followed by n (two characters) with one newline, so the four characters a,
// backslash, n, b become three. Any other backslash, including one at the very end, is copied as
// it is.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

theLocalizer* theLocalizer::I() {
    return Instance().Get();
}

void theLocalizer::Initialize() {
    if (I())
        return;
    engine::GameObject::Create("theLocalizer")->AddComponent<theLocalizer>();
}

void theLocalizer::Awake() {
    if (!I()) {
        Instance() = this;
        Add(kMenuTable, false);
        engine::GameObject::DontDestroyOnLoad(GetGameObject());
    } else if (I() != this) {
        engine::GameObject::Destroy(GetGameObject());
    }
}

bool theLocalizer::Add(const std::string& sFileName, bool toTempList) {
    TagFile file;
    if (file.LoadResource(sFileName) != 0)
        return false;
    int read = 0;
    for (const TagLine* line : file.Root().Lines()) {
        std::string text;
        line->GetArgString(0, text);
        if (toTempList)
            m_tempList.push_back({line->Name(), text});
        else
            AddText(line->Name(), text);
        ++read;
    }
    return read > 0;
}

// A tag that is already present gets the new text, so the last line read for a key wins.
void theLocalizer::AddText(const std::string& sTag, const std::string& sText) {
    if (m_bUseDictionary)
        m_dTags[sTag] = WithLineBreaks(sText);
    else
        m_hTags[sTag] = WithLineBreaks(sText);
}

std::string theLocalizer::GetText(const std::string& sTag) const {
    if (m_bUseDictionary) {
        auto it = m_dTags.find(sTag);
        return it == m_dTags.end() ? std::string() : it->second;
    }
    auto it = m_hTags.find(sTag);
    return it == m_hTags.end() ? std::string() : it->second;
}

}  // namespace KR
