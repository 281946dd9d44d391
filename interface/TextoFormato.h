#pragma once
// Localized texts used as formats. Texts are data: a format whose conversions do not match the
// values given is shown as it stands, so a stray "%s" never reads past the values.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using TValorFormato = std::variant<int32_t, std::u16string>;

// The format with "%d" and "%i" taking the next integer, "%s" the next text and "%%" a percent
// sign; the format unchanged when a conversion is of another kind, meets a value of the other
// type, or the counts of conversions and values differ.
std::u16string FormatearTextoAncho(const char16_t* formato,
                                   const std::vector<TValorFormato>& valores);
