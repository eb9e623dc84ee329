// Texts in the family's language. The program's texts are written in English; Tr gives the chosen
// language's translation from the catalogue embedded for it, or the English when it has none.
// TrNoop marks a text kept in a table (so the catalogues' extraction finds it) that is passed to Tr
// where it is shown.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#define TrNoop(english) english

// The translation of `english` (valid for the program's life), or `english` itself.
const char* Tr(const char* english);

// The language in use: a catalogue's name ("de", "pt", ...) or "en".
const char* ProgramLanguage();

// Chooses the language: `code` ("de", "pt_BR", "en"), its language without the region when there is
// no catalogue for the region, else English. A null or empty code takes the system's choice (the
// first of its preferred languages with a catalogue, else English), which is also what the program
// speaks until this is called.
void SetProgramLanguage(const char* code);

// `text` with each "%s" replaced by the next of `values`, "%1$s", "%2$s"... by the one it names (a
// translation may need them in another order), and "%%" by "%". A placeholder without a value is
// left out.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

// How a text is said: Tr for the parent's eyes, Untranslated for the log and the error output, which
// stay English. For the code that writes one sentence to both.
using SayText = const char* (*)(const char* english);
inline const char* Untranslated(const char* english) { return english; }
