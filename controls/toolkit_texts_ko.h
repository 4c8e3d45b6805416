// wx's own texts in Korean: the labels and messages of the toolkit's stock
// buttons, its file, progress and message windows and its edit menus, which
// wx takes from its catalogue "wxstd" (the distribution's catalogues of wx
// have no Korean one). No wx here: the catalogue is built as the bytes of a
// gettext message file, which wx reads as it reads one from disk.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// (wx's English text, its Korean), as wx looks them up.
const std::vector<std::pair<std::string_view, std::string_view>> &KoreanToolkitTexts();

// A gettext message catalogue (.mo) of texts, UTF-8, with its header.
std::string MessageCatalogue(const std::vector<std::pair<std::string_view, std::string_view>> &texts);
