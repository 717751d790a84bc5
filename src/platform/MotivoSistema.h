#pragma once

#include <QString>

#include <system_error>

// Why the system refused to write a file, in the program's language (the system words it in
// English, or not at all): "no hay permiso para escribir en su carpeta" and the like, to follow
// a message that names the file.
QString Motivo_Sistema(const std::error_code &fallo);
