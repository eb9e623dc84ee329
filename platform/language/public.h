// The language service as the other services and the tools see it: the catalogue reader (resgen
// embeds the catalogues), the translation of a string-table text, and the system's list of
// preferred languages.
#pragma once
#include "platform/language/message_catalog.h"
#include "platform/language/system_preferences.h"
#include "platform/language/translated_text.h"
