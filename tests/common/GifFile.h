#pragma once

#include <QString>

// Writes a two-colour GIF picture of `width` x `height` pixels (Qt reads GIF but does not write
// it). False when the file cannot be written.
bool writeGif(const QString &path, int width, int height);
