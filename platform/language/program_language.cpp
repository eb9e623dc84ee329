// The language in use and its catalogue, read from the embedded "CATALOG" resources. A catalogue
// once read stays for the program's life: the texts Tr has handed out point into it.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/language.h"
#include "platform/language/language_choice.h"
#include "platform/language/message_catalog.h"
#include "platform/language/system_preferences.h"
#include "platform/language/translated_text.h"
#include "platform/resources/public.h"

namespace {

struct LanguageState {
    std::mutex lock;
    std::map<const unsigned char*, std::unique_ptr<MessageCatalog>> read;  // by the resource's bytes
    std::set<std::string> codes;  // every code ProgramLanguage has returned
    std::atomic<bool> chosen{false};
    std::atomic<const MessageCatalog*> catalog{nullptr};
    std::atomic<const char*> code{"en"};
};

LanguageState& State() {
    static LanguageState* state = new LanguageState;
    return *state;
}

// The embedded catalogue named `code`, read once; null when there is none or it is damaged.
const MessageCatalog* CatalogueFor(LanguageState& state, const std::string& code) {
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(code.c_str(), "CATALOG");
    if (entry == nullptr) return nullptr;
    auto& slot = state.read[entry->data];
    if (slot == nullptr) {
        auto catalog = MessageCatalog::FromMo(entry->data, entry->size);
        if (!catalog) return nullptr;
        slot = std::make_unique<MessageCatalog>(std::move(*catalog));
    }
    return slot.get();
}

void Choose(LanguageState& state, const std::vector<std::string>& preferences) {
    const std::string chosen = ChooseLanguage(
        preferences, [&](const std::string& code) { return CatalogueFor(state, code) != nullptr; });
    state.catalog = chosen == "en" ? nullptr : CatalogueFor(state, chosen);
    state.code = state.codes.insert(chosen).first->c_str();
    state.chosen = true;
}

LanguageState& Chosen() {
    LanguageState& state = State();
    if (!state.chosen) {
        std::lock_guard guard(state.lock);
        if (!state.chosen) Choose(state, SystemLanguagePreferences());
    }
    return state;
}

}  // namespace

const char* TranslatedText(std::string_view english) {
    const MessageCatalog* catalog = Chosen().catalog;
    return catalog != nullptr ? catalog->Find(english) : nullptr;
}

const char* Tr(const char* english) {
    if (english == nullptr) return nullptr;
    const char* translated = TranslatedText(english);
    return translated != nullptr ? translated : english;
}

const char* ProgramLanguage() { return Chosen().code; }

void SetProgramLanguage(const char* code) {
    LanguageState& state = State();
    std::lock_guard guard(state.lock);
    if (code == nullptr || *code == '\0') {
        Choose(state, SystemLanguagePreferences());
    } else {
        Choose(state, {code});
    }
}
