#pragma once

#include <QString>
#include <optional>

// A Yes/No text as the program has always read one: "True", "False", "Verdadero", "Falso" in
// any case, or a number (non-zero is yes). Nothing for any other text.
std::optional<bool> Texto_SiNo(const QString &text);
