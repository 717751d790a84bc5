#pragma once

// The program's help: the file "Torvanes.html" of the program folder, opened with the
// desktop's viewer. The help contents and the help search open the same file.
void Ayuda_Contenido();
void Ayuda_Buscar();
